// Feeds arbitrary bytes to the rich-text reader, once as they come and once behind the
// rich-text signature, so that the group and control-word paths are always reached.
#include "controls/text/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    application();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    korvane::RtfReader::read(bytes, document);
    korvane::RtfReader::read("{\\rtf1 " + bytes, document);
    return 0;
}
