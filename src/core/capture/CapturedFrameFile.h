#pragma once

// A captured video frame written as a still file: Bitmap (".bmp"), JPEG
// (".jpg"), TIFF (".tif") or TARGA (".tga"), chosen by the path's
// extension in any case. The video capture tool and the automation's
// video capture both save their frames through it.

#include <QString>

#include <cstdint>

namespace orvia {

struct CapturedFrameImage
{
    const uint8_t* pixels = nullptr; // width x height 32-bit pixels
    int32_t width = 0;
    int32_t height = 0;
    bool rgbaOrder = true; // else blue, green, red, alpha
    bool bottomUp = false; // the rows run bottom-up: flipped on writing
    bool alpha = false;    // the file keeps the fourth byte as alpha
};

enum class CapturedFrameWrite
{
    Done,
    BadExtension,
    PixelsRefused,
    FileNotWritten
};

// True for "bmp", "jpg", "tif" and "tga".
bool IsCapturedFrameExtension(const QString& lowerCaseExtension);
// The frame encoded by the path's extension and written there.
CapturedFrameWrite WriteCapturedFrame(const QString& path, const CapturedFrameImage& frame);

} // namespace orvia
