#include "controls/buttons/CandyButton.h"
#include "controls/buttons/PushButton.h"

#include "core/PathResolver.h"
#include "shell/MainWindow.h"
#include "storage/ArchiveFile.h"
#include "toolkit/PropertyBag.h"

#include "../support/PairedRounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace korvane {
namespace {

// A face of 120 x 32 pixels with the caption "&Continue", timed against Qt's own push button of
// that size and caption drawn by the style into an image, in alternate rounds.
template <typename Button, typename Redraw>
void buttonFace(benchmark::State& state, Button* button, Redraw redraw) {
    button->Move(0, 0, 120 * 15, 32 * 15);
    button->setCaption(QStringLiteral("&Continue"));
    QPushButton qtButton(QStringLiteral("&Continue"));
    qtButton.resize(120, 32);
    QImage qtFace(120, 32, QImage::Format_ARGB32_Premultiplied);
    bench::PairedRounds::run(
        state, 20,
        [&] {
            redraw();
            benchmark::DoNotOptimize(button->face().bits());
        },
        [&] {
            qtButton.render(&qtFace);
            benchmark::DoNotOptimize(qtFace.bits());
        });
}

// One push button face of a style.
void BM_PushButtonFace(benchmark::State& state) {
    QWidget host;
    host.resize(300, 100);
    auto* button = new PushButton(&host);
    PropertyBag bag;
    button->readProperties(bag, false);
    button->setButtonStyle(int32_t(state.range(0)));
    buttonFace(state, button, [&] { button->setBackColor(button->BackColor()); });
}
BENCHMARK(BM_PushButtonFace)
    ->DenseRange(0, 11)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One candy button face of a style.
void BM_CandyButtonFace(benchmark::State& state) {
    QWidget host;
    host.resize(300, 100);
    auto* button = new CandyButton(&host);
    PropertyBag bag;
    button->readProperties(bag, false);
    button->setStyle(int32_t(state.range(0)));
    buttonFace(state, button, [&] { button->setForeColor(0); });
}
BENCHMARK(BM_CandyButtonFace)
    ->DenseRange(0, 7)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

QString quoted(const QStringList& fields) {
    QStringList out;
    for (const QString& field : fields)
        out << u'"' + field + u'"';
    return out.join(u',');
}

// Page 1: 50 push buttons of every style and 50 candy buttons of every style. Page 2, the
// reference: 100 labels. Page 3: empty, to clear the window between builds.
QByteArray pageFile(int page) {
    QStringList lines{quoted({"Form", "Buttons", "16777215**qk**255", "0", "0", "9000", "12000", "",
                              "", "0", "", "0", "1", ""})};
    const QString font =
        QStringLiteral("9**qk**DejaVu Sans**qk**False**qk**False**qk**False**qk**0");
    for (int i = 1; page != 3 && i <= 100; ++i) {
        const QString index = QString::number(i);
        const QString left = QString::number((i % 10) * 1200);
        const QString top = QString::number((i / 10) * 600);
        if (page == 2) {
            lines << quoted({"obj2", index, "Label " + index, left, top, "450", "1125",
                             "jump***Sepa***2", "0", "tip", "16777215", "3", "0**qk**0", font});
        } else if (i <= 50) {
            lines << quoted({"obj1", index, "Button " + index, left, top, "450", "1125",
                             "jump***Sepa***2", "14737632", QString::number(i % 12), font, "",
                             "tip", "0"});
        } else {
            lines << quoted({"MacBT", index, "Candy " + index, left, top, "450", "1125",
                             "jump***Sepa***2", "16777215", QString::number(i % 8), font,
                             "15309136**qk**16761000**qk**15309136**qk**16772528", "tip", "0"});
        }
    }
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

struct PageProject {
    QTemporaryDir app;
    QTemporaryDir stage;
    QTemporaryDir runtime;

    PageProject() {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        PathResolver::setApplicationFolder(app.path());
        ArchiveFile archive;
        archive.setFileName(app.filePath("Korvane.dat"));
        archive.CreateArchive();
        for (int page = 1; page <= 3; ++page) {
            QFile file(stage.filePath(QStringLiteral("sys%1 .esr").arg(page)));
            file.open(QIODevice::WriteOnly);
            file.write(pageFile(page));
            file.close();
            archive.AddFile(file.fileName());
        }
        archive.UpdateHeader();
        archive.CloseArchive();
    }
};

// A page of 100 buttons built into the main window, from its page file to the last record,
// against a page of 100 labels in alternate rounds. Before each build the window is cleared by an
// empty page, and the objects of the page it replaced are destroyed, untimed.
void BM_PageOf100Buttons(benchmark::State& state) {
    static PageProject project;
    MainWindow window;
    window.Load();
    const auto build = [&](int page) {
        window.pageNumber.setText(QString::number(page));
        benchmark::DoNotOptimize(window.pushButtons.count());
    };
    bench::PairedRounds::run(
        state, 1, [&] { build(1); }, [&] { build(2); },
        [&] {
            window.pageNumber.setText(QStringLiteral("3"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    state.SetLabel("reference: a page of 100 labels");
}
BENCHMARK(BM_PageOf100Buttons)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvane
