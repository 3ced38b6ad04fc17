#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace korvane {

// A small window over the program's window while a document prints: the pages printed so far
// on a bar, and a Cancel button. It takes no input away from the window under it.
class PrintProgressWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PrintProgressWindow(const QString& documentName, QWidget* owner = nullptr);

    // Run by Cancel, once; the button is then disabled and the text says the print stops.
    std::function<void()> cancelRequested;

    void showProgress(int printed, int total);
    QString text() const;
    int printedPages() const;
    QPushButton& cancelButton() { return *m_cancel; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void cancel();

    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
};

} // namespace korvane
