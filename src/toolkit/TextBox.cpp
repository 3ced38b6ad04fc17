/*
 * Keeps a line edit and a hidden field on the same text: typing reaches the field through a
 * signal, while setText writes both. Colours are kept here and applied to the edit together, and
 * the edit fills the whole control. Writes through the property table take the same setters as
 * direct calls.
 */
#include "toolkit/TextBox.h"

#include "toolkit/FieldColors.h"

#include <QLineEdit>

namespace korvane {

TextBox::TextBox(QWidget* parent) : Control(parent), m_edit(new QLineEdit(this)) {
    m_edit->setFrame(true);
    // textEdited fires for the user's edits only, not for QLineEdit::setText, so setText has to
    // write the field itself.
    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_field.setText(text); });
    applyColors();
}

void TextBox::setText(const QString& text) {
    // An equal text is skipped because setting it would move the cursor. The edit goes first, so a
    // Change handler run by the field's write finds the new text shown.
    if (m_edit->text() != text) m_edit->setText(text);
    m_field.setText(text);
}

void TextBox::setChangeHandler(std::function<void()> handler) {
    m_field.setChangeHandler(std::move(handler));
}

void TextBox::setLocked(bool on) {
    m_locked = on;
    m_edit->setReadOnly(on);
}

void TextBox::setBackColor(int32_t colour) {
    m_backColor = colour;
    applyColors();
}

void TextBox::setForeColor(int32_t colour) {
    m_foreColor = colour;
    applyColors();
}

void TextBox::applyColors() {
    applyFieldColors(*m_edit, m_backColor, m_foreColor);
}

void TextBox::resizeEvent(QResizeEvent*) {
    m_edit->setGeometry(rect());
}

void TextBox::fontChanged() {
    m_edit->setFont(font());
}

const PropertyTable& TextBox::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<TextBox>("Text", &TextBox::Text, &TextBox::setText)
            .add<TextBox>("Locked", &TextBox::Locked, &TextBox::setLocked)
            .add<TextBox>("BackColor", &TextBox::BackColor, &TextBox::setBackColor)
            .add<TextBox>("ForeColor", &TextBox::ForeColor, &TextBox::setForeColor);
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
