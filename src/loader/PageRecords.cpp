#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "loader/ScreenTwips.h"
#include "runtime/PageWindow.h"

namespace korvane::RecordKinds {

using namespace ElementSteps;

void statusLine(PageWindow& window, const PageObjectRecord& record) {
    Label& status = *window.Label3;
    let(status, "Left", record.Left());
    let(status, "Top", record.Top());
    status.setVisibleValue(true);
    let(status, "Height", record.Height());
    let(status, "Width", record.Width());
    let(*window.Label2, "Width", record.Param(8));
    window.pageTag = record.Param(9);
    let(*window.Label2, "Left", record.Param(10));
    let(*window.Label2, "Top", record.Param(11));
    let(*window.gr, "Width", record.Param(12));
    let(status, "ForeColor", record.Param(13));
    letPart(status, "FontSize", fields::part(record.Param(14), fields::kProps, 1));
}

void windowRecord(PageWindow& window, const PageObjectRecord& record) {
    const QString& names = record.Index();
    const QString& looks = record.Text();
    if (const auto caption = fields::part(names, fields::kProps, 0)) window.setCaption(*caption);
    window.Text11.setText(QString());
    if (const auto transition = fields::part(names, fields::kProps, 4))
        window.Text11.setText(*transition);
    if (const auto background = fields::part(names, fields::kProps, 5)) window.bkSrc = *background;
    if (const auto back = fields::part(looks, fields::kProps, 0)) {
        if (const auto colour = conv::toLong(*back)) window.setBackColor(*colour);
    }
    if (const auto opacity = fields::part(looks, fields::kProps, 1)) window.xmlsn = *opacity;
    // Parts 2 to 4 set the window's drop shadow, which this build does not draw yet.

    // Fields 4 and 5 are used crosswise: the hover picture's Top, then its Left.
    let(*window.gr, "Top", record.Left());
    let(*window.gr, "Left", record.Top());
    if (const auto height = conv::toLong(record.Height())) window.pageHeight = *height;
    if (const auto width = conv::toLong(record.Width())) window.pageWidth = *width;
    if (!fields::numberEquals(window.pos.Text(), 1)) {
        const QSizeF screen = ScreenTwips::size();
        window.setLeft(float((screen.width() - window.Width()) / 2));
        window.setTop(float((screen.height() - window.Height()) / 2));
    }
    let(*window.Label2, "Height", record.Param(8));
    let(*window.gr, "Height", record.Param(9));
    window.Text1.setText(record.Param(10));
    // Field 11 holds the page movie's end actions and field 12 the intro movie; the players
    // that use them are not part of this build, but the intro movie's name is kept.
    window.v.setText(record.Param(12));
    window.Text2.setText(record.Param(13).left(1));
    if (fields::numberEquals(window.Text2.Text(), 3)) window.Hide();
}

} // namespace korvane::RecordKinds
