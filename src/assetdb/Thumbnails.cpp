// Thumbnails over QImage: every format Qt's image readers know.

#include "assetdb/Thumbnails.h"

#include "assetdb/ports/FontSampleDrawer.h"

#include <QBuffer>
#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

namespace orvia::assetdb {

namespace {

constexpr int kBmpHeaderSize = 54;
constexpr int kBmpSizeOffset = 2;
const QColor kFontSampleFaceColour(0xF0, 0xF0, 0xF0);

} // namespace

QSize ThumbnailSize(const QSize& size)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= 0)
        return QSize();
    const double scale = static_cast<double>(kThumbnailSide) / longer;
    return QSize(std::max(1, static_cast<int>(size.width() * scale + 0.5)),
                 std::max(1, static_cast<int>(size.height() * scale + 0.5)));
}

QImage MakeThumbnailFromImageFile(const QString& path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return QImage();
    return image.scaled(ThumbnailSize(image.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool ThumbnailBytesFromImage(const QImage& image, QByteArray* bytes)
{
    if (image.isNull())
        return false;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        return false;
    if (encoded.size() > kThumbnailBytesLimit)
        return false;
    *bytes = encoded;
    return true;
}

QImage MakeFontSampleBitmap(const FontStyleRecord& style, int side)
{
    IFontSampleDrawer* drawer = FontSampleDrawer();
    if (!drawer || side <= 0)
        return QImage();
    const QImage sample = drawer->DrawFontSample(style.font, style.effects, QSize(kFontSampleWidth, kFontSampleHeight));
    if (sample.isNull())
        return QImage();
    QImage picture(side, side, QImage::Format_RGB32);
    // The button face of the program's palette; the usual light grey without one.
    picture.fill(qGuiApp ? QGuiApplication::palette().color(QPalette::Button) : kFontSampleFaceColour);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), sample);
    return picture;
}

bool ThumbnailBytesToImage(const QByteArray& bytes, QImage* image)
{
    if (bytes.size() < kBmpHeaderSize || !bytes.startsWith("BM"))
        return false;
    // The stored size is the file's own.
    const auto declared = qFromLittleEndian<uint32_t>(bytes.constData() + kBmpSizeOffset);
    if (declared > static_cast<uint32_t>(bytes.size()) || declared < kBmpHeaderSize)
        return false;
    QImage decoded;
    if (!decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.constData()), static_cast<int>(declared), "BMP"))
        return false;
    *image = decoded;
    return true;
}

} // namespace orvia::assetdb
