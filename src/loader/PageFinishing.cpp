#include "loader/PageFinishing.h"

#include "core/Conversions.h"
#include "loader/PictureReveal.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "loader/ScreenTwips.h"
#include "runtime/PageHost.h"
#include "runtime/PageSurface.h"
#include "runtime/TagScript.h"
#include "runtime/WindowDecorations.h"
#include "toolkit/Twips.h"
#include "toolkit/WindowBorderStyle.h"
#include "toolkit/WindowOpacity.h"

namespace korvane::PageFinishing {

namespace {

void centre(PageSurface& window) {
    const QSizeF screen = ScreenTwips::size();
    window.setTop(float(screen.height() / 2 - window.Height() / 2));
    window.setLeft(float(screen.width() / 2 - window.Width() / 2));
}

// Centres the client area of a window that has no frame or is about to lose it: its outer size is
// then the client size, whatever frame the window manager still draws from the last page.
void centreWithoutFrame(PageSurface& window) {
    const QSizeF screen = ScreenTwips::size();
    const QPoint topLeft(Twips::toPixels(screen.width() / 2 - window.ScaleWidth() / 2),
                         Twips::toPixels(screen.height() / 2 - window.ScaleHeight() / 2));
    window.moveClientArea(topLeft);
}

void applyOpacity(PageSurface& window) {
    // The border change rewrote the window's style, so an earlier translucency is gone unless
    // this page asks for it again.
    const auto alpha = conv::toDouble(window.opacityText());
    if (window.opacityText().isEmpty() || !alpha || *alpha == 255 || *alpha < 0 || *alpha > 255) {
        WindowOpacity::SetFormOpacity(window, 255);
        return;
    }
    WindowOpacity::SetFormOpacity(window, uint8_t(conv::roundHalfEven(*alpha)));
}

} // namespace

void runScript(PageHost& host, const QString& script) {
    PageSurface& window = host.surface();
    window.pendingActions.Clear();
    for (const QString& action : TagScript::actions(script))
        window.pendingActions.AddItem(action);
    // The run keeps its own copy: an action that builds another page may refill the queue
    // meanwhile.
    const QStringList actions = window.pendingActions.items();
    for (QString action : actions)
        host.runAction(action);
}

void applyWindowKind(PageSurface& window) {
    RecordKinds::pdfFinishing(window);
    // A key-colour shape belongs to the page that cut it: every page starts whole, and a
    // key-colour page cuts its own shape once it is shown.
    window.setRegion(QRegion());
    // The window is sized in the frame it has in the normal state, which the resize keeps, so
    // that the client area is the page's size also when the border changes after the resize. A
    // page size near the largest whole number must not wrap when the frame is added.
    WindowDecorations::measureFrame(window);
    // Both sides in one step, in the frame just measured: a frame that the window manager's news
    // changes between the two would leave the client area narrower or wider than the page.
    window.resizeOuter(
        float(int64_t(window.pageWidth()) + 2 * int64_t(window.borderWidth())),
        float(int64_t(window.pageHeight()) + window.captionHeight() + window.borderWidth()));
    const bool borderless = fields::numberEquals(window.windowKind.Text(), 0) ||
                            fields::numberEquals(window.windowKind.Text(), 3);
    if (borderless) {
        centreWithoutFrame(window);
        WindowBorderStyle::SetFormBorderStyle(window, 0, true, true, true, true, true, false);
        centreWithoutFrame(window);
    } else {
        // A bordered window is centred with its frame the first time, and then keeps its frame's
        // corner where the window stands; a frame the window manager draws only later keeps it
        // so.
        if (!fields::numberEquals(window.windowCentred.Text(), 1)) centre(window);
        window.windowCentred.setText(QStringLiteral("1"));
        WindowBorderStyle::SetFormBorderStyle(window, 3, true, true, false, true, true, false);
    }
    applyOpacity(window);
}

void runPageOpenActions(PageHost& host) {
    // The first page's actions wait for the page-open timer; every later build runs them here.
    PageSurface& window = host.surface();
    if (fields::numberEquals(window.firstPageOpened.Text(), 1))
        runScript(host, window.openingScript());
}

void revealPage(PageSurface& window) {
    PictureReveal::reveal(window);
    RecordKinds::startSlideShows(window);
    window.transitionTimer.setEnabled(true);
}

} // namespace korvane::PageFinishing
