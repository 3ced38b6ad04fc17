// A title-bar skin file: its records of twenty-one fields are applied to a drawn title bar,
// which is then painted. Fields that do not convert leave the bar's settings as they were.
#include "FuzzApplication.h"
#include "FuzzWorkspace.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarSkin.h"
#include "windows/TitleBarWindow.h"

#include <QWidget>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::FuzzApplication::ensure();
    const QString path =
        fuzz::FuzzWorkspace::instance().writeFile(QStringLiteral("TbRsG.tib"), data, size);
    static QWidget* owner = [] {
        auto* widget = new QWidget;
        widget->resize(320, 200);
        widget->setWindowTitle(QStringLiteral("Fuzz"));
        return widget;
    }();
    bool opened = false;
    const TitleBarSkin skin = TitleBarSkin::read(path, &opened);
    if (opened != (size <= size_t(TitleBarSkin::kMaxFileBytes))) std::abort();
    if (skin.records > int(size) + 1) std::abort();
    TitleBarWindow window(owner);
    window.resize(320, 33);
    window.applySkinFile(path);
    window.bar().grab();
    return 0;
}
