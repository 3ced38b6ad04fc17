// Feeds arbitrary bytes to the metafile players: as they come, and behind a valid header of
// each kind (the first byte chooses), so that the record paths are always reached.
#include "graphics/MetafileReader.h"

#include <QGuiApplication>
#include <QImage>

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: taking the application down among the exit handlers, after the
    // fuzzer's own exit, crashes in the platform's thread clean-up.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

void put16(QByteArray& b, int v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& b, int64_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A placeable header of a 100 x 100 frame and the standard header of a 16-bit metafile.
QByteArray wmfHeader() {
    QByteArray h;
    put32(h, 0x9AC6CDD7);
    put16(h, 0);
    for (const int v : {0, 0, 100, 100, 96})
        put16(h, v);
    put32(h, 0);
    put16(h, 0);
    for (const int v : {1, 9, 0x300})
        put16(h, v);
    put32(h, 0);
    put16(h, 16);
    put32(h, 0);
    put16(h, 0);
    return h;
}

// The header record of an enhanced metafile with a frame of 25.4 mm square.
QByteArray emfHeader() {
    QByteArray h;
    for (const int64_t v : {1, 88, 0, 0, 96, 96, 0, 0, 2540, 2540, 0x464D4520, 0x10000, 0, 0})
        put32(h, v);
    put16(h, 16);
    put16(h, 0);
    for (const int64_t v : {0, 0, 0, 1000, 1000, 264, 264})
        put32(h, v);
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    application();
    if (size == 0) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray input;
    switch (data[0] % 3) {
    case 0:
        input = rest;
        break;
    case 1:
        input = wmfHeader() + rest;
        break;
    default:
        input = emfHeader() + rest;
        break;
    }
    korvane::MetafileReader::naturalSize(input);
    // A small picture keeps each run quick; the players' work does not depend on it.
    const QImage picture = korvane::MetafileReader::render(input, QSize(64, 48));
    (void)picture;
    return 0;
}
