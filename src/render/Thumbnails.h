#pragma once

// Thumbnails: small 32-bit bitmaps of pictures for the asset browser, the file
// dialogs and the property pages. Every function answers null when the
// picture cannot be read or scaled; image-library errors never leave them.

#include "render/Dib.h"

#include <QString>

#include <memory>

namespace orvia {
class PooledImage;
}

// A 32-bit bitmap of targetWidth x |targetHeight| made from `pixels`
// (sourceWidth x sourceHeight, rows packed, top row first) whose byte order
// `order` names: "RGBA", "BGRA", "ARGB", "RGB" or "BGR" (null: "BGRA"). The
// picture is stretched to the target size; a negative target height turns
// the rows over.
std::unique_ptr<CDib> CreateThumbnailBitmap(const void* pixels, int sourceWidth, int sourceHeight, int targetWidth,
                                            int targetHeight, const char* order = "BGRA");

// A width x height thumbnail of a picture file: the picture scaled to fit,
// keeping its shape, centred on a transparent bitmap. The three numbers are
// the browser's view settings, which a picture file does not use.
std::unique_ptr<CDib> MakeImageFileThumbnail(const QString& path, int width, int height, float viewX = 0.0f,
                                             float viewY = 0.0f, float viewZ = 0.0f);

// A size x size thumbnail of a picture file, as MakeImageFileThumbnail; the
// file's own width, height and bits per pixel go to the three outputs (any of
// them may be null).
std::unique_ptr<CDib> LoadFileThumbnailBitmap(const QString& path, int size, float* width, float* height,
                                              float* depth);

namespace orvia {

// A width x height thumbnail of a pooled picture, fitted and centred.
std::unique_ptr<CDib> FittedThumbnail(const PooledImage& image, int width, int height);

} // namespace orvia
