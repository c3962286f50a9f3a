#pragma once

// The browser's thumbnails: 80 pixels on the longer side, the shorter in
// proportion, stored as the bytes of a complete BMP file of at most 32767
// bytes.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace orvia::assetdb {

inline constexpr int kThumbnailSide = 80;
inline constexpr int kThumbnailBytesLimit = 32767;

// The thumbnail size of an image of `size`.
QSize ThumbnailSize(const QSize& size);
// The thumbnail of an image file; null when the file does not read.
QImage MakeThumbnailFromImageFile(const QString& path);
// The stored bytes of a thumbnail; false (bytes unchanged) when the BMP
// does not fit.
bool ThumbnailBytesFromImage(const QImage& image, QByteArray* bytes);
// The picture of stored bytes; false for bytes that are no BMP file.
bool ThumbnailBytesToImage(const QByteArray& bytes, QImage* image);

} // namespace orvia::assetdb
