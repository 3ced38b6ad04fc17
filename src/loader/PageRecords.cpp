/*
 * Applies two records of a page file to the window: one places the status line, the other sets up
 * the window itself. Both also carry values for the movie frame and the hover picture, so neither
 * rectangle is fully this page's until both records have run. The window kind, page size and
 * opacity text stored here are read again by PageFinishing::applyWindowKind, which gives the
 * window its final size and border.
 */
#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/PageMovie.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "loader/ScreenTwips.h"
#include "runtime/PageSurface.h"
#include "runtime/WindowDecorations.h"

namespace korvane::RecordKinds {

using namespace ElementSteps;

void statusLine(PageSurface& window, const PageObjectRecord& record) {
    Label& status = window.statusLine();
    applyProperty(status, "Left", record.left());
    applyProperty(status, "Top", record.top());
    status.setVisibleValue(true);
    applyProperty(status, "Height", record.height());
    applyProperty(status, "Width", record.width());
    applyProperty(window.movieFrame(), "Width", record.param(8));
    window.setOpeningScript(record.param(9));
    applyProperty(window.movieFrame(), "Left", record.param(10));
    applyProperty(window.movieFrame(), "Top", record.param(11));
    applyProperty(window.hoverPicture(), "Width", record.param(12));
    applyProperty(status, "ForeColor", record.param(13));
    applyPropertyPart(status, "FontSize", fields::part(record.param(14), fields::kProps, 1));
}

void windowRecord(PageSurface& window, const PageObjectRecord& record) {
    const QString& names = record.index();
    const QString& looks = record.text();
    if (const auto caption = fields::part(names, fields::kProps, 0)) window.setCaption(*caption);
    // Cleared first, so that a record with fewer than five parts does not inherit the last page's
    // transition. A missing background part, by contrast, changes nothing here.
    window.transitionCode.setText(QString());
    if (const auto transition = fields::part(names, fields::kProps, 4))
        window.transitionCode.setText(*transition);
    if (const auto background = fields::part(names, fields::kProps, 5))
        window.setBackgroundMember(*background);
    if (const auto back = fields::part(looks, fields::kProps, 0)) {
        if (const auto colour = conv::toLong(*back)) window.setBackColor(*colour);
    }
    if (const auto opacity = fields::part(looks, fields::kProps, 1))
        window.setOpacityText(*opacity);
    // Parts 2 to 4: the window's drop shadow, its depth, opacity and colour.
    const auto shadowPart = [&looks](int index) {
        return fields::part(looks, fields::kProps, index).value_or(QString());
    };
    WindowDecorations::of(window).setShadowFromPage(shadowPart(2), shadowPart(3), shadowPart(4));

    // Fields 4 and 5 are used crosswise: the hover picture's Top, then its Left.
    applyProperty(window.hoverPicture(), "Top", record.left());
    applyProperty(window.hoverPicture(), "Left", record.top());
    // A size that does not convert to a number leaves the earlier page size in place.
    if (const auto height = conv::toLong(record.height())) window.setPageHeight(*height);
    if (const auto width = conv::toLong(record.width())) window.setPageWidth(*width);
    // Holds until applyWindowKind has centred a bordered window and set the mark to 1; from then
    // on the window stays where it stands. The size used here is the one from before the page's
    // resize.
    if (!fields::numberEquals(window.windowCentred.Text(), 1)) {
        const QSizeF screen = ScreenTwips::size();
        window.setLeft(float((screen.width() - window.Width()) / 2));
        window.setTop(float((screen.height() - window.Height()) / 2));
    }
    applyProperty(window.movieFrame(), "Height", record.param(8));
    applyProperty(window.hoverPicture(), "Height", record.param(9));
    window.windowStateCode.setText(record.param(10));
    // Must follow the Height step above, because it copies the movie frame's rectangle as it
    // stands now. Left, Top and Width come from the status line record.
    PageMovie::placeFromRecord(window, record.param(11));
    window.introMovie.setText(record.param(12));
    // Only the first character counts: "3x" is stored as "3".
    window.windowKind.setText(record.param(13).left(1));
    if (fields::numberEquals(window.windowKind.Text(), 3)) window.Hide();
}

} // namespace korvane::RecordKinds
