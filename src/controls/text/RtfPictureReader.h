#pragma once

#include "controls/text/RtfPicture.h"
#include "controls/text/RtfWord.h"

#include <QImage>
#include <QString>
#include <QTextImageFormat>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

// Reads the pictures of a rich-text document: the words of a picture's group (its kind, sizes and
// scale), its data in hexadecimal digits or binary, and, once its group ends, the picture decoded.
// A document shows at most kMaxPictures pictures; once they have kMaxPicturePixels pixels
// together, no further picture is decoded.
class RtfPictureReader {
  public:
    static constexpr int kMaxPictures = 256;
    static constexpr int64_t kMaxPicturePixels = int64_t(64) * 1024 * 1024;

    // A picture's group starts.
    void start() { m_picture = RtfPicture{}; }
    // A word inside a picture's group; words that say nothing of a picture are passed over.
    void word(RtfWord word, int parameter);
    // A byte of a picture's group's text: the hexadecimal digits of its data; anything else
    // between them is passed over.
    void digit(char c);
    // Bytes of the picture's data as they are.
    void append(char byte) { m_picture.append(byte); }
    void append(std::string_view bytes) {
        for (const char byte : bytes)
            m_picture.append(byte);
    }

    // The picture whose group ends, decoded; nothing for data that is no picture of its kind,
    // or once the document has shown its share of pictures.
    std::optional<RtfPicture::Decoded> finish();
    // Keeps a picture that finish gave until it is handed over; the image format that shows it
    // in the text as one object character.
    QTextImageFormat show(RtfPicture::Decoded decoded);
    // The pictures kept since the last call, by the names their image formats give.
    std::vector<std::pair<QString, QImage>> takeImages();

  private:
    RtfPicture m_picture; // the one being read
    int m_nibble = -1;    // its pending half byte
    int m_count = 0;
    int64_t m_pixels = 0;
    std::vector<std::pair<QString, QImage>> m_images;
};

} // namespace korvane
