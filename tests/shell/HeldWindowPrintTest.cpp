#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"
#include "support/TestSupport.h"
#include "toolkit/WidgetPlatformServices.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kRed = 0x0000FF; // OLE colours: 0x00BBGGRR
constexpr int kBlue = 0xFF0000;

// The program's own print of a window, on a printer that writes a PDF file instead of the
// system's default printer.
class PdfFileWindowPrint : public WidgetPlatformServices {
  public:
    QString outputFile;

  protected:
    std::unique_ptr<QPrinter> windowPrinter() override {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(outputFile);
        return printer;
    }
};

// Recording fakes for everything but printing, which is the program's own; notes whether the
// window's drawing was held when it was printed.
class PrintingServices : public RecordingServices {
  public:
    bool printWindow(QWidget& window) override {
        heldWhenPrinted.push_back(!window.updatesEnabled());
        return print.printWindow(window);
    }
    PdfFileWindowPrint print;
    std::vector<bool> heldWhenPrinted;
};

// A borderless page of 300 x 200 pixels in one colour.
QString colouredForm(const QString& caption, int colour) {
    return record({"Form", caption, QString::number(colour) + "**qk**255", "0", "0", "3000", "4500",
                   "", "", "0", "", "0", "0"});
}

// An opaque label of 150 x 100 pixels at (90, 60) in one colour.
QString colouredLabel(int colour) {
    return record({"obj2", "1", "", "1350", "900", "1500", "2250", "", "1", "",
                   QString::number(colour), "0", "0**qk**0", ""});
}

// The printed window on a page of the PDF: the box of the pixels that are not the paper's white.
QRect printedArea(const QImage& page) {
    QRect area;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255)) area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

// A page's open actions run while the page is built under the old page's picture, with the
// window's drawing held; "PNT" there prints the window as its objects draw themselves: Qt draws
// nothing of a widget whose drawing is held, and the print came out black.
TEST(HeldWindowPrintTest, AWindowPrintedWhileItsDrawingIsHeldShowsItsObjects) {
    TempFolder dir;
    PrintingServices services;
    services.print.outputFile = dir.file("window.pdf");
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {colouredForm("Old", kRed)});
    project.page("2", {colouredForm("New", kRed), colouredLabel(kBlue), openingRecord("PNT")});
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.onPageOpenTimer();
    window.onTransitionTimer();

    window.pageNumber.setText("2");
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_EQ(services.heldWhenPrinted, std::vector<bool>{true})
        << "the page's open actions print the window while its drawing is held";

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(services.print.outputFile), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    // The renderer leaves the paper transparent: it is laid on white paper.
    const QImage rendered = pdf.render(0, pdf.pagePointSize(0).toSize());
    QImage page(rendered.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, rendered);
    const QRect area = printedArea(page);
    ASSERT_FALSE(area.isEmpty()) << "the window is printed";
    // The window keeps its proportions on the paper.
    EXPECT_NEAR(double(area.width()) / area.height(), 300.0 / 200.0, 0.05);
    // Points of the window by their place in it: the page's red around the label's blue.
    const auto at = [&](double x, double y) {
        return QColor(
            page.pixel(area.left() + int(x * area.width()), area.top() + int(y * area.height())));
    };
    struct Point {
        double x, y;
        QColor colour;
    };
    for (const Point& point : {Point{0.5, 0.5, Qt::blue}, Point{0.35, 0.35, Qt::blue},
                               Point{0.1, 0.1, Qt::red}, Point{0.9, 0.9, Qt::red}}) {
        const QColor printed = at(point.x, point.y);
        SCOPED_TRACE(testing::Message() << "at " << point.x << ", " << point.y << ": "
                                        << printed.name().toStdString());
        EXPECT_NEAR(printed.red(), point.colour.red(), 40);
        EXPECT_NEAR(printed.green(), point.colour.green(), 40);
        EXPECT_NEAR(printed.blue(), point.colour.blue(), 40);
    }
}
