// Time from the main window's load to page 1 built, and from writing the page number to the next
// page built, on generated pages of 200 labels and 50 images each.

#include "core/PathResolver.h"
#include "shell/MainWindow.h"
#include "storage/ArchiveFile.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

QString field(const QString& text) {
    return u'"' + text + u'"';
}

QByteArray pageFile(int page) {
    QStringList lines;
    lines << QStringList{"\"Form\"",
                         field(QStringLiteral("Page %1").arg(page)),
                         "\"16777215**qk**255\"",
                         "\"0\"",
                         "\"0\"",
                         "\"9000\"",
                         "\"12000\"",
                         "\"\"",
                         "\"\"",
                         "\"0\"",
                         "\"\"",
                         "\"0\"",
                         "\"1\"",
                         "\"\""}
                 .join(u',');
    for (int i = 1; i <= 200; ++i) {
        lines << QStringList{"\"obj2\"",
                             field(QString::number(i)),
                             field(QStringLiteral("Label %1").arg(i)),
                             field(QString::number((i % 20) * 600)),
                             field(QString::number((i / 20) * 600)),
                             "\"300\"",
                             "\"570\"",
                             "\"jump***Sepa***2\"",
                             "\"0\"",
                             "\"tip\"",
                             "\"16777215\"",
                             "\"3\"",
                             "\"0**qk**0\"",
                             "\"9**qk**DejaVu Sans**qk**False**qk**0\""}
                     .join(u',');
    }
    for (int i = 1; i <= 50; ++i) {
        lines << QStringList{"\"Image\"",
                             field(QString::number(i)),
                             "\"\"",
                             field(QString::number((i % 10) * 1200)),
                             field(QString::number(6000 + (i / 10) * 600)),
                             "\"480\"",
                             "\"480\"",
                             "\"True\"",
                             "\"\"",
                             "\"\"",
                             "\"\"",
                             "\"True\"",
                             "\"\"",
                             "\"0\""}
                     .join(u',');
    }
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

struct Project {
    QTemporaryDir app;
    QTemporaryDir stage;
    QTemporaryDir runtime;

    Project() {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        PathResolver::setApplicationFolder(app.path());
        ArchiveFile archive;
        archive.setFileName(app.filePath("Korvane.dat"));
        archive.CreateArchive();
        auto add = [&](const QString& name, const QByteArray& bytes) {
            QFile file(stage.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            archive.AddFile(file.fileName());
        };
        add("sys1 .esr", pageFile(1));
        add("sys2 .esr", pageFile(2));
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(QColor(30, 120, 200, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        for (int page = 1; page <= 2; ++page) {
            for (int i = 1; i <= 50; ++i)
                add(QStringLiteral("%1p%2.pic").arg(page).arg(i), png);
        }
        archive.UpdateHeader();
        archive.CloseArchive();
    }
};

Project& project() {
    static Project p;
    return p;
}

void BM_LoadToFirstPage(benchmark::State& state) {
    project();
    for (auto _ : state) {
        MainWindow window;
        window.Load();
        benchmark::DoNotOptimize(window.labels.count());
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadToFirstPage)->Unit(benchmark::kMillisecond);

void BM_NextPage(benchmark::State& state) {
    project();
    MainWindow window;
    window.Load();
    int page = 1;
    for (auto _ : state) {
        page = page == 1 ? 2 : 1;
        window.pageNumber.setText(QString::number(page));
        benchmark::DoNotOptimize(window.pictures.count());
    }
}
BENCHMARK(BM_NextPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
