// Loading of the image object: the entry points for files, byte arrays, picture objects and the
// clipboard, the load that offers the data to the table of readers, and the kept bytes of the
// source file.
#include "graphics/RasterImage.h"

#include "core/PathResolver.h"
#include "graphics/BmpReader.h"
#include "graphics/ByteView.h"
#include "graphics/IconReader.h"
#include "graphics/ImageFormatReader.h"
#include "graphics/ImageLoad.h"
#include "graphics/Picture.h"
#include "graphics/QtImageBridge.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <climits>

namespace korvane {

namespace {

// Fewer bytes than this cannot hold any picture the readers take; they are refused before the
// image is touched.
constexpr int64_t kMinimumPictureBytes = 57;

// The colour count listed for an icon entry of this depth.
int32_t iconColourCount(int32_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 4:
        return 16;
    case 8:
        return 256;
    case 24:
        return int32_t(0xFF000000u);
    default:
        return bitsPerPixel < 24 ? 0xFFFF00 : -1;
    }
}

bool isIconType(int32_t type) {
    return type == 3 || type == 5 || type == 8 || type == 11 || type == 12;
}

} // namespace

bool RasterImage::LoadPicture_File(const QString& FileName, int32_t iconCx, int32_t iconCy,
                                   bool SaveFormat, int32_t iconBitDepth) {
    QFile file(PathResolver::resolve(FileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Sizes beyond the 32-bit range are refused like short files: the readers count in 32 bits.
    const qint64 size = file.size();
    if (size < kMinimumPictureBytes || size > INT32_MAX) return false;
    ImageLoad load(file, FileName, {iconCx, iconCy, iconBitDepth});
    return loadFrom(load, SaveFormat);
}

bool RasterImage::LoadPicture_Stream(QByteArray& inStream, int32_t iconCx, int32_t iconCy,
                                     int32_t streamStart, int32_t streamLength, bool SaveFormat,
                                     int32_t iconBitDepth) {
    if (inStream.isEmpty()) return false;
    if (streamStart < 0) streamStart = 0;
    if (streamLength == 0)
        streamLength = int32_t(qMin<qsizetype>(inStream.size() - streamStart, INT32_MAX));
    // A range that leaves the array is refused here, so no reader is handed one.
    if (streamLength < kMinimumPictureBytes || streamStart >= inStream.size() ||
        int64_t(streamStart) + streamLength > inStream.size())
        return false;
    ImageLoad load(inStream, streamStart, streamLength, {iconCx, iconCy, iconBitDepth});
    return loadFrom(load, SaveFormat);
}

bool RasterImage::loadFrom(ImageLoad& load, bool keepSourceBytes) {
    DestroyDIB();
    // The first reader that recognises the data and takes it ends the search.
    const ByteView head = load.head();
    for (const ImageFormatReader& reader : ImageFormatReader::table())
        if (reader.recognises(head) && reader.read(load, *this)) break;

    if (Handle() == 0 && isGDIplusEnabled()) {
        // The decoder for other formats reads the file itself when no reader needed its bytes.
        if (load.file() != nullptr && !load.bytesRead())
            QtImageBridge().LoadPicture(load.fileName(), QByteArray(), *this, m_gdiToken);
        else
            QtImageBridge().LoadPicture(QString(), load.data(), *this, m_gdiToken);
        // A picture the bridge decoded keeps its source bytes as they are, so that loading
        // the kept bytes again decodes the same picture.
    }

    if (Handle() == 0) return false;
    if (keepSourceBytes) m_originalBytes = load.bytes();
    return true;
}

bool RasterImage::LoadPicture_StdPicture(const Picture* Picture) {
    DestroyDIB();
    if (Picture == nullptr) return false;
    switch (Picture->Type()) {
    case Picture::Icon:
        return IconReader().ConvertstdPicTo32bpp(*Picture, *this);
    case Picture::Bitmap:
        // A bitmap picture converts as its handle would: a 32-bit bitmap keeps its alpha.
        return BmpReader().ConvertstdPicTo32bpp(nullptr, &Picture->image(), *this);
    case Picture::None:
        return false;
    default:
        return BmpReader().ConvertstdPicTo32bpp(Picture, nullptr, *this);
    }
}

bool RasterImage::LoadPicture_ClipBoard() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return false;
    const Picture picture = Picture::fromBitmap(image);
    return LoadPicture_StdPicture(&picture);
}

bool RasterImage::LoadPicture_FromOrignalFormat(int32_t iconCx, int32_t iconCy,
                                                int32_t iconBitDepth) {
    if (m_originalBytes.isEmpty()) return false;
    QByteArray copy = m_originalBytes;
    return LoadPicture_Stream(copy, iconCx, iconCy, 0, 0, true, iconBitDepth);
}

bool RasterImage::GetOrginalFormat(QByteArray& outStream) const {
    outStream = m_originalBytes;
    return !m_originalBytes.isEmpty();
}

int32_t RasterImage::SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray) const {
    if (Handle() == 0 || !isIconType(m_imageType)) return 0;
    if (m_originalBytes.isEmpty()) {
        sizeArray = {{m_width, m_height, 32, -1}};
        return 1;
    }
    IconReader reader;
    if (!reader.LoadStream(m_originalBytes, 32, 32, nullptr, 0, int32_t(m_originalBytes.size()), 32,
                           0))
        return 0;
    const int32_t count = reader.IconCount();
    sizeArray.clear();
    for (int32_t i = 1; i <= count; ++i)
        sizeArray.push_back({reader.Width(i), reader.Height(i), reader.bitDepth(i),
                             iconColourCount(reader.bitDepth(i))});
    return count;
}

} // namespace korvane
