#pragma once

#include "support/RecordingServices.h"

#include <QPrinter>
#include <QString>

#include <functional>
#include <vector>

namespace korvane::test {

// The print dialog's stand-in: it records what it was offered and sets the printer up as a
// user who picks the print-to-file printer would.
class FilePrinterServices : public RecordingServices {
  public:
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* /*parent*/) override {
        offered.push_back(pageCount);
        if (onDialog) onDialog();
        if (!accept) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        printer.setResolution(dotsPerInch);
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return true;
    }
    std::vector<int> offered;
    std::function<void()> onDialog;
    bool accept = true;
    QString outputFile;
    int dotsPerInch = 72;
    int from = 0;
    int to = 0;
};

} // namespace korvane::test
