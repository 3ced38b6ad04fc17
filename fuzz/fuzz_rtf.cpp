// Feeds arbitrary bytes to the rich-text reader: as they come, behind the rich-text signature
// (so that the group and control-word paths are always reached), inside a table row, and as
// the binary data of a picture of each kind (the first byte chooses).
#include "controls/text/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: taking the application down among the exit handlers, after the
    // fuzzer's own exit, crashes in the platform's thread clean-up.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    application();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    korvane::RtfReader::read(bytes, document);
    korvane::RtfReader::read("{\\rtf1 " + bytes, document);
    korvane::RtfReader::read("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl " + bytes, document);
    if (size > 0) {
        static const char* const kinds[] = {"pngblip", "jpegblip", "dibitmap0", "wmetafile8",
                                            "emfblip"};
        const QByteArray picture = bytes.mid(1);
        korvane::RtfReader::read("{\\rtf1{\\pict\\" + QByteArray(kinds[data[0] % 5]) +
                                     "\\picwgoal200\\pichgoal200\\bin" +
                                     QByteArray::number(picture.size()) + " " + picture + "}}",
                                 document);
    }
    return 0;
}
