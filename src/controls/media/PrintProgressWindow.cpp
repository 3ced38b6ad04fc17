/*
 * Shows how far a print has come and lets the user stop it. showProgress updates bar and text,
 * while the button and closing the window both end in cancel. The Cancel button's enabled state
 * doubles as the record that the print was cancelled.
 */
#include "controls/media/PrintProgressWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane {

PrintProgressWindow::PrintProgressWindow(const QString& documentName, QWidget* owner)
    : QWidget(owner != nullptr ? owner->window() : nullptr, Qt::Tool),
      m_text(new QLabel(QStringLiteral("Preparing to print ..."), this)),
      m_bar(new QProgressBar(this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("PrintProgressWindow"));
    setWindowTitle(documentName.isEmpty() ? QStringLiteral("Printing")
                                          : QStringLiteral("Printing ") + documentName);
    // Closing only hides the window; the object outlives it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_text);
    column->addWidget(m_bar);
    column->addWidget(m_cancel, 0, Qt::AlignRight);
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    setFixedWidth(320);
    connect(m_cancel, &QPushButton::clicked, this, &PrintProgressWindow::cancel);
    // Centred over the window it prints for.
    adjustSize();
    if (QWidget* parent = parentWidget())
        move(parent->geometry().center() - QPoint(width() / 2, height() / 2));
}

void PrintProgressWindow::showProgress(int printed, int total) {
    if (!m_cancel->isEnabled()) return;
    // A range of 0 to 0 would make the bar a busy indicator, hence the end of at least 1.
    m_bar->setRange(0, std::max(1, total));
    m_bar->setValue(printed);
    // printed counts finished pages, so the text names the next: 3 of 10 done reads page 4, and 10
    // done stays at 10.
    m_text->setText(
        QStringLiteral("Printing page %1 of %2").arg(std::min(printed + 1, total)).arg(total));
}

QString PrintProgressWindow::text() const {
    return m_text->text();
}

int PrintProgressWindow::printedPages() const {
    return m_bar->value();
}

void PrintProgressWindow::cancel() {
    if (!m_cancel->isEnabled()) return;
    // Disabled before the callback runs, so a close or second cancel arriving meanwhile returns at
    // the check above.
    m_cancel->setEnabled(false);
    m_text->setText(QStringLiteral("Cancelling the print ..."));
    if (cancelRequested) cancelRequested();
}

void PrintProgressWindow::closeEvent(QCloseEvent* event) {
    // Closing the window by its frame stops the print as Cancel does.
    cancel();
    QWidget::closeEvent(event);
}

} // namespace korvane
