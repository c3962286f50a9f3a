#pragma once

// The small steps the animation and still exports share: premultiplied to
// straight alpha (with or without swapping red and blue), alpha inverted or
// shown as grey, one field of a picture, rows into a buffer of another
// stride, the codecs the movie writers accept, the name of an image
// compression, the text of a system error, a movie's field order, and the
// canvas's picture read back. Every function is safe to
// call from any thread.

#include "media/ports/CanvasPixels.h"

#include <QString>

#include <cstdint>
#include <string>

namespace orvia {

// The conversion tables, built once for the whole process: unshape[c][a]
// = c * 255 / a + 0.5 clamped to 255 (for alpha 0: 255 for any colour above
// 0, else 0); inverse[a] = 255 - a.
struct ExportAlphaTables
{
    uint8_t unshape[256][256];
    uint8_t inverse[256];
};
const ExportAlphaTables& BuildAlphaTables();

// RGBA pixels (colour bytes first, alpha last), every pixel in order:
// unpremultiply each colour by the pixel's alpha, then invert alpha, then
// copy alpha into the three colour bytes. Nothing when no flag is set or
// the picture is empty.
void ConvertAlpha(uint8_t* pixels, int32_t width, int32_t height, bool unpremultiply, bool invertAlpha,
                  bool alphaToGrey);

// With alpha: each pixel's first and third bytes change places and the
// three colours are divided by alpha (0 for alpha 0), rounded and clamped;
// alpha stays. Without alpha (3 bytes a pixel): the swap only.
void UnpremultiplyAndSwap(uint8_t* pixels, int32_t width, int32_t height, bool hasAlpha);

// Copies rows 0, 2, 4, ... (one field) of a picture of 4 (with alpha) or 3
// bytes a pixel, leaving the other rows of the destination as they are.
void CopyField(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, bool hasAlpha);

// Copies `rows` rows of `rowBytes` bytes, one after the other in the source,
// into a destination whose rows are `destinationStride` bytes apart. A
// negative stride lays the rows upward from `destination` (the last row of
// a picture): bottom-up rows become top-down ones.
void CopyRows(const uint8_t* source, uint8_t* destination, int32_t destinationStride, int32_t rowBytes,
              int32_t rows);

// A codec's four-character code from its four bytes, as the movie files
// keep it.
constexpr uint32_t CodecFourCc(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

// Whether the movie writers know the codec ("mjpg"; "dvsd", "dv25", "dv50"
// and "mmes", which take only an SD raster: `sdOnly` true). The four bytes
// are compared exactly. An unknown code leaves `sdOnly` alone.
bool ClassifyCodec(uint32_t fourCharCode, bool* sdOnly);

// "RLE" for compression 1, "None" for any other.
QString CompressionName(int32_t compression);
bool IsRleCompression(const QString& name);

// The system's text for an error number, as a value of the caller's own.
std::string GetErrorText(int32_t code);

// Writes a movie's field order into its XMP: "Progressive" when it is not
// interlaced, else "Upper" (upper field first) or "Lower". False when the
// file's XMP cannot be opened for update or saved (the reason is logged on
// "Movies").
bool WriteFieldOrder(const QString& path, bool interlaced, bool upperFieldFirst);

// The canvas's picture: drawn off screen and read by the canvas itself where
// it can; else drawn into the current context (as RGBA) and, unless only
// drawing was asked for, read from the current read buffer as bytes of the
// request's format. False when nothing was drawn or read. The locked form
// holds the current frame buffer's capture flag around it.
bool ReadCanvasPixels(ICanvasPixels& canvas, const CanvasPixelRequest& request);
bool ReadCanvasPixelsLocked(ICanvasPixels& canvas, const CanvasPixelRequest& request);

} // namespace orvia
