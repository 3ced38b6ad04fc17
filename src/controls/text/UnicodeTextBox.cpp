/*
 * Manages one line edit placed in a caller's container and forwards its text changes and focus
 * changes to the callbacks that are set.
 */
#include "controls/text/UnicodeTextBox.h"

#include <QEvent>
#include <QLineEdit>

namespace korvane {

UnicodeTextBox::~UnicodeTextBox() {
    // The container is the field's parent and may have destroyed it already; the QPointer is then
    // null and the delete does nothing.
    delete m_edit.data();
}

QLineEdit* UnicodeTextBox::CreateTextBox(QWidget* container, int x, int y, int width, int height,
                                         const QString& text) {
    delete m_edit.data();
    if (container == nullptr) return nullptr;
    auto* edit = new QLineEdit(text, container);
    edit->setFont(container->font());
    edit->setGeometry(x, y, qMax(0, width), qMax(0, height));
    edit->installEventFilter(this);
    // Connected after the constructor has set the text, so the initial text does not raise
    // Changed, while a later setText that alters it does.
    connect(edit, &QLineEdit::textChanged, this, [this] {
        if (Changed) Changed();
    });
    edit->show();
    m_edit = edit;
    m_watched = edit;
    return edit;
}

QString UnicodeTextBox::Text() const {
    return m_edit ? m_edit->text() : QString();
}

void UnicodeTextBox::setText(const QString& text) {
    if (m_edit) m_edit->setText(text);
}

void UnicodeTextBox::SetFocus() {
    if (m_edit) m_edit->setFocus();
}

bool UnicodeTextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watched) {
        if (event->type() == QEvent::FocusIn && GotFocus) GotFocus();
        if (event->type() == QEvent::FocusOut && LostFocus) LostFocus();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvane
