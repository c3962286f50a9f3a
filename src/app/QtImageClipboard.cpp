#include "app/QtImageClipboard.h"

#include "platform/archive/LittleEndian.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

#include <algorithm>

#include <cstring>

namespace orvia {

namespace {

constexpr size_t kHeaderBytes = 40;
constexpr size_t kFileHeaderBytes = 14;
const QString kBmpMimeType = QStringLiteral("image/bmp");

void PutU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// The packed DIB inside a BMP file's bytes (the file header taken off);
// empty when the bytes are not a BMP file.
std::vector<uint8_t> DibOfBmpFile(const QByteArray& file)
{
    if (static_cast<size_t>(file.size()) <= kFileHeaderBytes + kHeaderBytes || file[0] != 'B' || file[1] != 'M')
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.constData());
    return std::vector<uint8_t>(bytes + kFileHeaderBytes, bytes + file.size());
}

QByteArray BmpFileOfDib(const std::vector<uint8_t>& dib)
{
    QByteArray file(static_cast<qsizetype>(kFileHeaderBytes + dib.size()), '\0');
    auto* out = reinterpret_cast<uint8_t*>(file.data());
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out + 2, static_cast<uint32_t>(file.size()));
    PutU32(out + 10, static_cast<uint32_t>(kFileHeaderBytes + kHeaderBytes));
    std::memcpy(out + kFileHeaderBytes, dib.data(), dib.size());
    return file;
}

} // namespace

QClipboard* QtImageClipboard::Clipboard()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    return QGuiApplication::clipboard();
}

QImage QtImageClipboard::DibToImage(const std::vector<uint8_t>& dib)
{
    if (dib.size() < kHeaderBytes || ReadLittleEndian32(dib.data()) < kHeaderBytes)
        return {};
    const uint8_t* header = dib.data();
    const auto width = static_cast<int32_t>(ReadLittleEndian32(header + 4));
    const auto rawHeight = static_cast<int32_t>(ReadLittleEndian32(header + 8));
    const uint16_t bits = ReadLittleEndian16(header + 14);
    const uint32_t compression = ReadLittleEndian32(header + 16);
    const uint32_t coloursUsed = ReadLittleEndian32(header + 32);
    if (width < 1 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide ||
        (bits != 24 && bits != 32) || compression != 0)
        return {};
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    const size_t bytesPerPixel = bits / 8;
    const size_t rowBytes = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~size_t{3};
    // A colour table may follow the header even for deep DIBs.
    const size_t offset = ReadLittleEndian32(header) + static_cast<size_t>(std::min<uint32_t>(coloursUsed, 256)) * 4;
    if (offset > dib.size() || (dib.size() - offset) / rowBytes < static_cast<size_t>(height))
        return {};
    QImage image(width, height, bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = dib.data() + offset + static_cast<size_t>(topDown ? y : height - 1 - y) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int32_t x = 0; x < width; ++x, in += bytesPerPixel)
            out[x] = qRgba(in[2], in[1], in[0], bits == 32 ? in[3] : 255);
    }
    return image;
}

std::vector<uint8_t> QtImageClipboard::ImageToDib(const QImage& source)
{
    if (source.isNull() || source.width() > kMaxSide || source.height() > kMaxSide)
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int32_t width = image.width();
    const int32_t height = image.height();
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> dib(kHeaderBytes + rowBytes * static_cast<size_t>(height), 0);
    uint8_t* header = dib.data();
    PutU32(header, kHeaderBytes);
    PutU32(header + 4, static_cast<uint32_t>(width));
    PutU32(header + 8, static_cast<uint32_t>(height));
    PutU16(header + 12, 1);
    PutU16(header + 14, 24);
    PutU32(header + 20, static_cast<uint32_t>(rowBytes * static_cast<size_t>(height)));
    PutU32(header + 24, 3780);
    PutU32(header + 28, 3780);
    for (int32_t y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* out = dib.data() + kHeaderBytes + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<uint8_t>(qBlue(in[x]));
            out[1] = static_cast<uint8_t>(qGreen(in[x]));
            out[2] = static_cast<uint8_t>(qRed(in[x]));
        }
    }
    return dib;
}

void QtImageClipboard::AddDib(QMimeData& mime, const std::vector<uint8_t>& packedDib)
{
    mime.setData(QString::fromLatin1(kDibMimeType),
                 QByteArray(reinterpret_cast<const char*>(packedDib.data()), static_cast<qsizetype>(packedDib.size())));
    mime.setData(kBmpMimeType, BmpFileOfDib(packedDib));
    const QImage image = DibToImage(packedDib);
    if (!image.isNull())
        mime.setImageData(image);
}

bool QtImageClipboard::SetDib(const std::vector<uint8_t>& packedDib)
{
    QClipboard* clipboard = Clipboard();
    if (!clipboard || packedDib.size() < kHeaderBytes)
        return false;
    auto* mime = new QMimeData();
    AddDib(*mime, packedDib);
    // The clipboard owns the data from here on.
    clipboard->setMimeData(mime);
    return true;
}

bool QtImageClipboard::HasDib() const
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    return mime && (mime->hasFormat(QString::fromLatin1(kDibMimeType)) || mime->hasFormat(kBmpMimeType) ||
                    mime->hasImage());
}

bool QtImageClipboard::GetDib(std::vector<uint8_t>* packedDib) const
{
    QClipboard* clipboard = Clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime || !packedDib)
        return false;
    const QString dibType = QString::fromLatin1(kDibMimeType);
    if (mime->hasFormat(dibType)) {
        const QByteArray bytes = mime->data(dibType);
        packedDib->assign(reinterpret_cast<const uint8_t*>(bytes.constData()),
                          reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size());
        return !packedDib->empty();
    }
    if (mime->hasFormat(kBmpMimeType)) {
        *packedDib = DibOfBmpFile(mime->data(kBmpMimeType));
        if (!packedDib->empty())
            return true;
    }
    if (mime->hasImage()) {
        *packedDib = ImageToDib(qvariant_cast<QImage>(mime->imageData()));
        return !packedDib->empty();
    }
    return false;
}

} // namespace orvia
