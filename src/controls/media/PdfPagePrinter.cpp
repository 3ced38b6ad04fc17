#include "controls/media/PdfPagePrinter.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvane {

namespace {

// The 0-based pages the printer's settings ask for, in order.
std::vector<int> chosenPages(const QPrinter& printer, int pageCount, int currentPage) {
    int first = 0;
    int last = pageCount - 1;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        if (printer.fromPage() > 0) first = printer.fromPage() - 1;
        if (printer.toPage() > 0) last = std::min(last, printer.toPage() - 1);
        break;
    case QPrinter::CurrentPage:
        first = last = std::clamp(currentPage, 0, pageCount - 1);
        break;
    default:
        break;
    }
    std::vector<int> pages;
    for (int page = first; page <= last; ++page)
        pages.push_back(page);
    if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(pages.begin(), pages.end());
    return pages;
}

// Where a page of the given size in points lands on the paper: as large as the printable area
// allows with its proportions kept, centred.
QRectF placeOnPaper(QSizeF points, const QRectF& paper) {
    QSizeF size = points;
    size.scale(paper.size(), Qt::KeepAspectRatio);
    return QRectF(paper.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// Draws one page band by band; false when the observer stopped the print before a band.
bool printPage(QPdfDocument& document, int page, QPainter& painter, const QRectF& paper,
               const PdfPagePrinter::Observer& observer) {
    const QSizeF points = document.pagePointSize(page);
    if (points.width() <= 0 || points.height() <= 0) return true;
    const QRectF target = placeOnPaper(points, paper);
    // The page's pixels: the printer's dots over the target, no finer than the ceiling.
    const double scale =
        std::min(target.width() / points.width(), double(PdfPagePrinter::kMaxDotsPerInch) / 72.0);
    const QSize pixels(std::max(1, int(std::lround(points.width() * scale))),
                       std::max(1, int(std::lround(points.height() * scale))));
    const int bandRows = std::max(1, PdfPagePrinter::kBandPixels / pixels.width());
    for (int top = 0; top < pixels.height(); top += bandRows) {
        if (observer.stopRequested && observer.stopRequested()) return false;
        const int rows = std::min(bandRows, pixels.height() - top);
        QPdfDocumentRenderOptions options;
        options.setScaledSize(pixels);
        options.setScaledClipRect(QRect(0, top, pixels.width(), rows));
        const QImage band = document.render(page, QSize(pixels.width(), rows), options);
        if (band.isNull()) continue;
        const double y = target.top() + target.height() * top / pixels.height();
        const double h = target.height() * rows / pixels.height();
        painter.drawImage(QRectF(target.left(), y, target.width(), h), band);
    }
    return true;
}

} // namespace

bool PdfPagePrinter::print(QPdfDocument& document, QPrinter& printer, int currentPage,
                           const Observer& observer) {
    const int pageCount =
        document.status() == QPdfDocument::Status::Ready ? document.pageCount() : 0;
    if (pageCount <= 0) return false;
    const std::vector<int> pages = chosenPages(printer, pageCount, currentPage);
    if (pages.empty()) return false;
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF paper = printer.pageRect(QPrinter::DevicePixel);
    const QRectF area(QPointF(0, 0), paper.size());
    const int total = copies * int(pages.size());
    int printed = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (const int page : pages) {
            const bool started = printed == 0 || printer.newPage();
            if (!started || !printPage(document, page, painter, area, observer)) {
                // A printer that can drop what it was given does so.
                printer.abort();
                painter.end();
                return false;
            }
            ++printed;
            if (observer.pagePrinted) observer.pagePrinted(printed, total);
        }
    }
    return painter.end();
}

} // namespace korvane
