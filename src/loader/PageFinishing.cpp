#include "loader/PageFinishing.h"

#include "core/Conversions.h"
#include "loader/RecordFields.h"
#include "loader/ScreenTwips.h"
#include "runtime/PageWindow.h"
#include "toolkit/WindowBorderStyle.h"
#include "toolkit/WindowOpacity.h"

namespace korvane::PageFinishing {

namespace {

void centre(PageWindow& window) {
    const QSizeF screen = ScreenTwips::size();
    window.setTop(float(screen.height() / 2 - window.Height() / 2));
    window.setLeft(float(screen.width() / 2 - window.Width() / 2));
}

void applyOpacity(PageWindow& window) {
    // The border change rewrote the window's style, so an earlier translucency is gone unless
    // this page asks for it again.
    const auto alpha = conv::toDouble(window.xmlsn);
    if (window.xmlsn.isEmpty() || !alpha || *alpha == 255 || *alpha < 0 || *alpha > 255) {
        WindowOpacity::SetFormOpacity(window, 255);
        return;
    }
    WindowOpacity::SetFormOpacity(window, uint8_t(conv::roundHalfEven(*alpha)));
}

} // namespace

void runScript(PageWindow& window, const QString& script) {
    window.lk.Clear();
    // An empty script has no actions, not one empty action.
    if (!script.isEmpty()) {
        for (const QString& action : script.split(QStringLiteral("***code***")))
            window.lk.AddItem(action);
    }
    // The run keeps its own copy: an action that builds another page may refill lk meanwhile.
    const QStringList actions = window.lk.items();
    for (QString action : actions)
        window.ExecuteTag(action);
}

void Command2_Click(PageWindow& window) {
    const bool borderless = fields::numberEquals(window.Text2.Text(), 0) ||
                            fields::numberEquals(window.Text2.Text(), 3);
    if (borderless) {
        window.setHeight(float(window.pageHeight));
        window.setWidth(float(window.pageWidth));
        centre(window);
        WindowBorderStyle::SetFormBorderStyle(window, 0, true, true, true, true, true, false);
    } else {
        window.setHeight(float(window.pageHeight + window.captionHeight + window.borderWidth));
        window.setWidth(float(window.pageWidth + 2 * window.borderWidth));
        if (!fields::numberEquals(window.pos.Text(), 1)) {
            const QSizeF screen = ScreenTwips::size();
            window.setLeft(float((screen.width() - window.Width()) / 2));
            window.setTop(float((screen.height() - window.Height()) / 2));
        }
        window.pos.setText(QStringLiteral("1"));
        WindowBorderStyle::SetFormBorderStyle(window, 3, true, true, false, true, true, false);
    }
    applyOpacity(window);
    if (fields::numberEquals(window.frma.Text(), 1)) runScript(window, window.pageTag);
}

void Command3_Click(PageWindow& window) {
    // Alpha pictures, shapes and slide shows are revealed here once their kinds are built.
    window.Timer6.setEnabled(true);
}

} // namespace korvane::PageFinishing
