#pragma once

#include <functional>

class QPdfDocument;
class QPrinter;

namespace korvane {

// Prints the pages of a PDF document on a printer the user has set up: each page is rendered at
// the printer's resolution (up to a ceiling that keeps memory bounded) and fitted to the paper
// with its proportions. The printer's page range and current-page choice decide which pages;
// copies the printer cannot make itself are printed one after another.
class PdfPagePrinter {
  public:
    // Rendering stops at this many dots per inch: finer is beyond what the eye gets from paper,
    // and the page image grows with its square.
    static constexpr int kMaxDotsPerInch = 600;
    // Pages are rendered in bands of at most this many pixels, so a large page never needs one
    // huge image.
    static constexpr int kBandPixels = 4 * 1024 * 1024;

    // What a print reports while it runs, and how it is stopped; both are called on the thread
    // that prints.
    struct Observer {
        // After each page: the pages printed so far and the pages the print holds.
        std::function<void(int printed, int total)> pagePrinted;
        // Asked before each band: true stops the print there.
        std::function<bool()> stopRequested;
    };

    // Prints the chosen pages (0-based currentPage for the current-page choice); false when the
    // printer could not be started, the document has no pages or the print was stopped.
    static bool print(QPdfDocument& document, QPrinter& printer, int currentPage,
                      const Observer& observer = {});
};

} // namespace korvane
