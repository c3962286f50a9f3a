#include "mainframe/RgbaStillFile.h"

#include "gl/VideoStandards.h"
#include "platform/registry/SaveFileCommit.h"

#include <QByteArray>

namespace {

constexpr int kRgbaNameOffset = 8;
constexpr int kRgbaNameRoom = 59;
constexpr int kRgbaSizeOffset = 152;
constexpr int kRgbaKindOffset = 160;
constexpr uint16_t kRgbaKind576 = 0x0025;
constexpr uint16_t kRgbaKind480 = 0x0018;
constexpr int kRgbaLines576 = 576;
constexpr int kRgbaWidth576 = 706;
constexpr int kRgbaWidth480 = 711;
constexpr int kRgbaLines480 = 480;
constexpr float kRgbaFrameRate = 29.97f;

void PutRgbaBe16(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    block[at] = static_cast<uint8_t>(value >> 8);
    block[at + 1] = static_cast<uint8_t>(value);
}

void PutRgbaBe32(std::vector<uint8_t>& block, size_t at, uint32_t value)
{
    PutRgbaBe16(block, at, value >> 16);
    PutRgbaBe16(block, at + 2, value & 0xFFFF);
}

} // namespace

namespace orvia {

CS RgbaStillRaster(const CS& canvasStandard)
{
    const bool lines576 = canvasStandard.IsEqual(PAL601);
    CS raster(lines576 ? kRgbaWidth576 : kRgbaWidth480, lines576 ? kRgbaLines576 : kRgbaLines480, 1, 1, 0, 0,
              kRgbaFrameRate);
    return raster;
}

std::vector<uint8_t> RgbaStillHeader(const QString& name, int32_t width, int32_t height)
{
    std::vector<uint8_t> header(kRgbaStillHeaderSize, 0);
    PutRgbaBe32(header, 0, 0x000002CA);
    PutRgbaBe32(header, 4, 0xFFFFFFFF);
    const QByteArray text = (QStringLiteral("Orvia RGBA:") + name).toLatin1().left(kRgbaNameRoom);
    std::copy(text.begin(), text.end(), header.begin() + kRgbaNameOffset);
    PutRgbaBe16(header, 138, 0xABCD);
    PutRgbaBe16(header, 140, 0xABCD);
    for (size_t at = 144; at < 152; at += 2)
        PutRgbaBe16(header, at, 0xABCD);
    PutRgbaBe32(header, kRgbaSizeOffset, static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u);
    PutRgbaBe16(header, 156, 1);
    PutRgbaBe16(header, kRgbaKindOffset, height == kRgbaLines576 ? kRgbaKind576 : kRgbaKind480);
    PutRgbaBe16(header, 162, static_cast<uint32_t>(width));
    PutRgbaBe16(header, 164, static_cast<uint32_t>(height));
    return header;
}

bool WriteRgbaStillFile(const QString& path, const QString& name, const std::vector<uint8_t>& pixels,
                        const CS& raster, QString* error)
{
    const size_t rowBytes = static_cast<size_t>(raster.width) * 4;
    const size_t rows = static_cast<size_t>(raster.height);
    if (raster.width <= 0 || raster.height <= 0 || pixels.size() < rowBytes * rows) {
        if (error)
            *error = QStringLiteral("The still holds fewer pixels than its raster");
        return false;
    }
    const std::vector<uint8_t> header = RgbaStillHeader(name, raster.width, raster.height);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(header.size() + rowBytes * rows));
    bytes.append(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size()));
    std::vector<uint8_t> row(rowBytes);
    for (size_t r = rows; r-- > 0;) {
        const uint8_t* source = pixels.data() + r * rowBytes;
        for (size_t p = 0; p < rowBytes; p += 4) {
            row[p] = source[p + 1];       // green
            row[p + 1] = source[p];       // red
            row[p + 2] = source[p + 3];   // alpha
            row[p + 3] = source[p + 2];   // blue
        }
        bytes.append(reinterpret_cast<const char*>(row.data()), static_cast<qsizetype>(rowBytes));
    }
    // Written whole or not at all: a failed write keeps an older still.
    return SaveWhole(path, bytes, error);
}

} // namespace orvia
