#pragma once

#include "toolkit/Control.h"

#include <QPointer>

#include <cstdint>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;

namespace korvane {

class PdfPrintJob;

// A page's PDF document in a real viewer: load a file, turn pages, print, and switch its
// toolbar and scroll bars. A file that is missing, too large or not a PDF leaves the viewer
// empty and the page working.
class PdfView : public Control {
    Q_OBJECT
  public:
    // Documents above this size are not opened.
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

    explicit PdfView(QWidget* parent = nullptr);
    ~PdfView() override;

    // Opens the document (a path of this system or one the path resolver finds); false, with
    // the viewer empty, when it cannot be read.
    bool LoadFile(const QString& path);
    void gotoNextPage();
    void gotoPreviousPage();
    void gotoFirstPage();
    void gotoLastPage();
    // Shows the platform's print dialog and prints the document's pages as the user chooses
    // there; without a document there is nothing to print and no dialog. The print runs on a
    // thread of its own with a window that shows its progress and can cancel it: the call
    // returns once the print has started.
    void printWithDialog();
    // The print started last, while it runs.
    PdfPrintJob* printJob() const;
    // 1 shows, 0 hides.
    void setShowToolbar(int16_t on);
    void setShowScrollbars(int16_t on);
    bool toolbarShown() const { return m_toolbarShown; }
    bool scrollbarsShown() const { return m_scrollbarsShown; }

    // Pages count from 0; -1 without a document.
    int currentPage() const;
    int pageCount() const;
    QPdfView& view() { return *m_view; }

    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void goTo(int page);
    void placeChildren();
    void showPageNumber();

    QPdfDocument* m_document;
    QPdfView* m_view;
    QWidget* m_toolbar;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_pageLabel;
    QString m_fileName;
    QString m_path;
    QPointer<PdfPrintJob> m_printJob;
    bool m_toolbarShown = true;
    bool m_scrollbarsShown = true;
};

} // namespace korvane
