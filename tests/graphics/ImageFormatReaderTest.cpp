/*
 * Feeds short byte sequences to the reader table and checks which formats claim them. recognisedBy
 * joins the names of all matching readers with spaces, so a single expected name also proves that
 * no second reader matches. An empty string means that none does.
 */
#include "graphics/ImageFormatReader.h"
#include "graphics/ByteView.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

using namespace korvane;

namespace {

// The formats of the reader table that recognise data starting with these bytes, in table order.
std::string recognisedBy(const QByteArray& head) {
    const ByteView view(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
    std::string formats;
    for (const ImageFormatReader& reader : ImageFormatReader::table())
        if (reader.recognises(view))
            formats += std::string(formats.empty() ? "" : " ") + reader.format;
    return formats;
}

} // namespace

TEST(ImageFormatReader, EachFormatIsRecognisedByItsFirstBytesAlone) {
    // Near misses sit beside accepted heads, such as a PNG signature one byte short or an icon
    // directory with a count of 0. Heads containing zero bytes need an explicit length, since a
    // QByteArray built from a plain literal ends at the first zero.
    const struct {
        const char* name;
        QByteArray head;
        const char* formats;
    } cases[] = {
        {"png signature", QByteArray("\x89PNG\r\n\x1a\n", 8), "png"},
        {"png signature cut short", QByteArray("\x89PNG\r\n\x1a", 7), ""},
        {"gif87a", QByteArray("GIF87a\x01\x00", 8), "gif"},
        {"gif89a in lower case", QByteArray("gif89a", 6), "gif"},
        {"gif88a", QByteArray("GIF88a", 6), ""},
        {"icon directory", QByteArray("\x00\x00\x01\x00\x02\x00", 6), "ico"},
        {"cursor directory", QByteArray("\x00\x00\x02\x00\x01\x00", 6), "ico"},
        {"icon directory without entries", QByteArray("\x00\x00\x01\x00\x00\x00", 6), ""},
        {"icon type 3", QByteArray("\x00\x00\x03\x00\x01\x00", 6), ""},
        {"bitmap", QByteArray("BM"), "bmp"},
        {"bitmap in lower case", QByteArray("bm"), ""},
        {"jpeg, left to the bridge", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JF", 8), ""},
        {"nothing", QByteArray(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recognisedBy(c.head), c.formats) << c.name;
}
