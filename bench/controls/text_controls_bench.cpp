// Reading a combo list file of 10,000 entries into a combo list, the rich-text reader on a 1 MB
// document, and repainting a picture list of 10,000 rows after a scroll. Each has a reference in
// the same run: splitting the same file's lines, setting the same text as plain text, and filling
// the list's surface once, so the ratios show what the controls add. And a rich-text view that
// loads and lays out a file of one word of 32,767 characters or of 1 MiB, against the same view
// with a file of as many characters in short words, and one that loads a single paragraph of 1, 4
// or 8 MiB of short words, plain or rich text, against the same view with the same text in lines.

#include "controls/lists/ComboList.h"
#include "controls/lists/PictureList.h"
#include "controls/text/RichTextView.h"
#include "controls/text/RtfReader.h"
#include "toolkit/Twips.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString comboFile() {
    static const QString path = [] {
        const QString p = folder().filePath("big.cmb");
        QFile file(p);
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < 10000; ++i)
            file.write(
                QStringLiteral("\"Entry %1, caption##qk##goto***Sepa***%1***code***ver\"\r\n")
                    .arg(i)
                    .toLatin1());
        return p;
    }();
    return path;
}

QByteArray megabyteRtf() {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 ";
    while (rtf.size() < 1024 * 1024)
        rtf += "Plain words {\\b bold words} and {\\i\\cf1 red italic} with \\'e9 and \\u233? "
               "characters.\\par\n";
    rtf += "}";
    return rtf;
}

void BM_ComboListFile(benchmark::State& state) {
    const QString path = comboFile();
    ComboList list;
    for (auto _ : state) {
        list.gocombo(path);
        benchmark::DoNotOptimize(list.entryCount());
    }
}
BENCHMARK(BM_ComboListFile)->Unit(benchmark::kMillisecond);

void BM_ComboListFileReference(benchmark::State& state) {
    const QString path = comboFile();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_ComboListFileReference)->Unit(benchmark::kMillisecond);

void BM_RtfMegabyte(benchmark::State& state) {
    const QByteArray rtf = megabyteRtf();
    for (auto _ : state) {
        QTextDocument document;
        RtfReader::read(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
}
// The reader reads a long document on a second thread while it builds it: wall-clock time.
BENCHMARK(BM_RtfMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RtfMegabyteReference(benchmark::State& state) {
    const QString text = QString::fromLatin1(megabyteRtf());
    for (auto _ : state) {
        QTextDocument document;
        document.setPlainText(text);
        benchmark::DoNotOptimize(document.characterCount());
    }
}
BENCHMARK(BM_RtfMegabyteReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain-text file of the given number of characters, one word or short words.
QString textFile(qsizetype size, bool oneWord) {
    const QString path = folder().filePath(QStringLiteral("%1-%2.txt").arg(size).arg(oneWord));
    if (!QFile::exists(path)) {
        QByteArray text = oneWord ? QByteArray(size, 'C') : QByteArray("Korvane wraps words. ");
        text = text.repeated(size / text.size() + 1).left(size);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    return path;
}

// A view shown as on a page loads the file and draws what it shows of it, as often as the
// benchmark asks: a shown view lays out what it reads as it reads it.
void loadIntoShownView(benchmark::State& state, const QString& path) {
    RichTextView view;
    view.Move(0, 0, float(Twips::fromPixels(300)), float(Twips::fromPixels(200)));
    view.show();
    for (auto _ : state) {
        view.LoadFile(path);
        benchmark::DoNotOptimize(view.grab());
    }
}

void richTextViewFile(benchmark::State& state, bool oneWord) {
    loadIntoShownView(state, textFile(state.range(0), oneWord));
}

void BM_RichTextViewOneWord(benchmark::State& state) {
    richTextViewFile(state, true);
}
BENCHMARK(BM_RichTextViewOneWord)->Arg(32767)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_RichTextViewOneWordReference(benchmark::State& state) {
    richTextViewFile(state, false);
}
BENCHMARK(BM_RichTextViewOneWordReference)->Arg(32767)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A file of the given number of characters of short words in one paragraph, or the same text
// in lines of about 80 characters; plain text, or the same words in a rich-text document.
QString paragraphFile(qsizetype size, bool lines, bool rich) {
    const QString path = folder().filePath(
        QStringLiteral("paragraph-%1-%2.%3").arg(size).arg(lines).arg(rich ? "rtf" : "txt"));
    if (!QFile::exists(path)) {
        const QByteArray sentence = "Korvane wraps words. ";
        QByteArray line = sentence.repeated(4);
        if (lines) line.back() = '\n';
        QByteArray text = line.repeated(size / line.size() + 1).left(size);
        if (rich) text = "{\\rtf1\\ansi " + text.replace("\n", "\\par\n") + "}";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    return path;
}

void richTextViewParagraph(benchmark::State& state, bool lines) {
    loadIntoShownView(state, paragraphFile(state.range(0) << 20, lines, state.range(1) != 0));
}

// A view that loads one paragraph of megabytes, plain text (0) or rich text (1), against the same
// view with the same text in lines.
void BM_RichTextViewOneParagraph(benchmark::State& state) {
    richTextViewParagraph(state, false);
}
BENCHMARK(BM_RichTextViewOneParagraph)
    ->ArgsProduct({{1, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RichTextViewOneParagraphReference(benchmark::State& state) {
    richTextViewParagraph(state, true);
}
BENCHMARK(BM_RichTextViewOneParagraphReference)
    ->ArgsProduct({{1, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PictureListScrollRepaint(benchmark::State& state) {
    PictureList list;
    list.Move(0, 0, float(Twips::fromPixels(300)), float(Twips::fromPixels(400)));
    list.show();
    for (int i = 0; i < 10000; ++i)
        list.AddItem(QStringLiteral("Row %1").arg(i), QStringLiteral("second line"), QString(),
                     QString());
    int32_t position = 0;
    for (auto _ : state) {
        position = (position + 37) % list.scrollMaximum();
        list.setScrollPosition(position);
        benchmark::DoNotOptimize(list.surface().constBits());
    }
}
BENCHMARK(BM_PictureListScrollRepaint)->Unit(benchmark::kMicrosecond);

void BM_PictureListScrollRepaintReference(benchmark::State& state) {
    QImage surface(300, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        surface.fill(Qt::white);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_PictureListScrollRepaintReference)->Unit(benchmark::kMicrosecond);

} // namespace
