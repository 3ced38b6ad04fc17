#include "core/Conversions.h"
#include "loader/ElementSteps.h"
#include "loader/RecordFields.h"
#include "loader/RecordKinds.h"
#include "runtime/PageSurface.h"
#include "toolkit/FontChangeHold.h"

namespace korvane::RecordKinds {

namespace {

// The options number: its decimal digits split at every "7" give the line mode, password, lock
// and scroll-bar parts (part 0 is not used). Parts are read as numbers; a part that is no number
// skips its step, and a missing scroll-bar part leaves the scroll bars as they are.
void applyOptions(StyledTextBox& box, const std::optional<QString>& field) {
    const auto number = field ? conv::toLong(*field) : std::nullopt;
    if (!number) return;
    const QStringList parts = QString::number(*number).split(u'7');
    const auto partValue = [&parts](int n) -> std::optional<int32_t> {
        return n < parts.size() ? conv::toLong(parts.at(n)) : std::nullopt;
    };
    // The record's codes 1 and 2 ask for a vertical and a horizontal bar: the box's 2 and 1.
    if (const auto code = partValue(4)) {
        static const int16_t kBars[] = {0, 2, 1, 3};
        if (*code >= 0 && *code <= 3) box.setScrollBars(kBars[*code]);
    }
    if (const auto lines = partValue(1)) box.setMultiLine(*lines != 0);
    if (const auto password = partValue(2); password && *password == 1)
        box.setPasswordChar(QStringLiteral("*"));
    if (const auto locked = partValue(3)) box.setLocked(*locked != 0);
}

} // namespace

void textBox(PageSurface& window, PageObjectRecord& record) {
    StyledTextBox* element = ElementSteps::element(window.textBoxes, record.index());
    if (element == nullptr) return;
    using namespace ElementSteps;
    // Every key typed in the box reaches the window's text-box handler with the box's index.
    const int index = element->Index();
    element->KeyDown = [&window, index](int16_t& keyCode, int16_t& shift) {
        if (window.textBoxKeyDown) window.textBoxKeyDown(index, keyCode, shift);
    };
    const QString text = window.variables.expandPageText(record.text());
    geometryShowing(*element, record);
    // The actions, then the expected text: Enter with that text typed runs the actions.
    element->setTag(record.param(8) + fields::kActions + record.param(9));
    applyProperty(*element, "BackColor", record.param(11));
    const QString spec = record.param(14);
    {
        // The style and the font spec make one font.
        const FontChangeHold oneFont(*element);
        fontStyle(*element, record.param(12));
        foreColorAndAlignment(*element, record.param(13));
        fontSpec(window, *element, spec);
    }
    applyOptions(*element, fields::part(spec, fields::kProps, 4));
    if (!record.param(9).isEmpty()) {
        // A box that expects a text is an empty one-line password box, whatever the options say.
        element->setText(QString());
        element->setLocked(false);
        element->setPasswordChar(QStringLiteral("*"));
        element->setScrollBars(0);
        element->setMultiLine(false);
        return;
    }
    // The text comes last, into the box, font and character set it is shown with: a box lays out
    // all it holds again at each change of its font or of the box that holds it.
    element->setText(text);
}

} // namespace korvane::RecordKinds
