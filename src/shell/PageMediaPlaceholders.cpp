/*
 * Sends a click on any picture box, whatever its index, and a double click on the PDF placeholder
 * to a fixed web page opened by the platform services.
 */
#include "shell/PageMediaPlaceholders.h"

#include "core/PlatformServices.h"
#include "runtime/PageSurface.h"

#include <QUrl>

namespace korvane::PageMediaPlaceholders {

namespace {

void openPage(const char* address) {
    PlatformServices::current().openUrl(QUrl(QString::fromLatin1(address)));
}

} // namespace

void attach(PageSurface& window) {
    window.pictureBoxes.onClick([](int) { openPage(kFlashPlayerPage); });
    window.pdfPlaceholder().events().DblClick = [] { openPage(kPdfReaderPage); };
}

} // namespace korvane::PageMediaPlaceholders
