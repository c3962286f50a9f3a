#pragma once

// The browser's thumbnails: 80 pixels on the longer side, the shorter in
// proportion, stored as the bytes of a complete BMP file of at most 32767
// bytes.

#include "assetdb/BrowserRecords.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace orvia::assetdb {

inline constexpr int kThumbnailSide = 80;
inline constexpr int kThumbnailBytesLimit = 32767;
// The font styles' sample pictures: square, the sample in the top left.
inline constexpr int kFontSampleSide = 100;
inline constexpr int kFontSampleWidth = 94;
inline constexpr int kFontSampleHeight = 86;

// The thumbnail size of an image of `size`.
QSize ThumbnailSize(const QSize& size);
// The thumbnail of an image file; null when the file does not read.
QImage MakeThumbnailFromImageFile(const QString& path);
// The stored bytes of a thumbnail; false (bytes unchanged) when the BMP
// does not fit.
bool ThumbnailBytesFromImage(const QImage& image, QByteArray* bytes);
// The sample picture of a font style: `side` square in the button face
// colour with the font tools' sample (IFontSampleDrawer) in its top left
// 94 by 86 pixels; null without the drawer or when it cannot draw.
QImage MakeFontSampleBitmap(const FontStyleRecord& style, int side = kFontSampleSide);
// The picture of stored bytes; false for bytes that are no BMP file.
bool ThumbnailBytesToImage(const QByteArray& bytes, QImage* image);

} // namespace orvia::assetdb
