#include "FuzzApplication.h"

#include <QApplication>

namespace korvane::fuzz {

void FuzzApplication::ensure() {
    static int argc = 1;
    static char name[] = "korvane-fuzz";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a widget application torn down among the other statics at exit takes
    // objects with it that are already gone.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

} // namespace korvane::fuzz
