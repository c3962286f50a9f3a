#pragma once

// EmbeddedPicture: the record of one picture embedded in the text of a text
// window, as the window stores and loads it through a stream handed over by
// the canvas view (C2DObjectPrimitive::SerializeEmbedded copies its members
// into this record and out of it, and then offers the pixels to the pool).
//
// All integers are little-endian 32-bit, doubles 64-bit IEEE; in order:
//   version (6; absent before version 5: a record then starts with its bytes
//   per pixel, which is also its version), bytes per pixel, width, height,
//   RGB order (1 byte), u extent, v extent, fit mode, texture width, texture
//   height, the pixel rows (when both texture sides are non-zero: height
//   rows of texture width x bytes per pixel), a word saying a second block
//   follows (non-zero), the second block (texture width, texture height,
//   every row), the path (a length, then that many bytes), rows flipped
//   (version 6), the name (a length and bytes; version 5), X scale, Y scale,
//   a reserved word (0), pixel aspect (version 5).
// Rows are written from block row 0 upwards, or, with rows flipped, from
// the block's last row downwards; they are always read into rows 0 upwards.
//
// Read checks every count against the record and the stream before it uses
// it (sizes outside the block, pixel sizes other than 3 or 4, lengths past
// the end) and refuses a bad or short record with CArchiveException
// (endOfFile when the stream ends early, badSchema for values the record
// cannot hold), leaving this record as it was.

#include "objects2d/PixelBlockPtr.h"

#include <cstdint>
#include <string>

class CArchive;

namespace orvia {

struct EmbeddedPicture
{
    // The version written.
    static constexpr int32_t kVersion = 6;
    // The largest texture side a record may give.
    static constexpr int32_t kMaxTextureSide = 16384;

    int32_t nVersion = kVersion;        // of the record read last
    int32_t nBytesPerPixel = 3;         // 3 or 4
    int32_t nWidth = 0;                 // image size in pixels
    int32_t nHeight = 0;
    bool bRGBOrder = true;
    double dTexU = 1.0;
    double dTexV = 1.0;
    int32_t nFitMode = -1;
    PixelBlockPtr pixels;               // null: written as texture size 0; read: never null
    PixelBlockPtr savedPixels;          // null: none
    std::string strPathA;               // narrow (Windows-1252) path
    bool bFlipRows = false;
    std::string strName;                // narrow name
    double dScaleX = 1.0;
    double dScaleY = 1.0;
    double dPixelAspect = 1.0;

    // Writes the record (version 6). Throws CArchiveException
    // genericException, before anything is written, when a block does not
    // hold the rows the record describes (no bits, an image larger than the
    // block, a pixel size other than 3 or 4).
    void Write(CArchive& ar) const;
    // Reads a record of version 3 to 6 (see above).
    void Read(CArchive& ar);
};

} // namespace orvia
