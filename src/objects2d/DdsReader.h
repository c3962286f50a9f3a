#pragma once

// DdsReader: reads a DirectDraw Surface (DDS) image: the compressed pixels
// that old 2D image records carry inline, and DDS files.
//
// A DDS file is the four bytes "DDS ", a 124-byte header (its own size,
// flags, height, width, pitch, depth, mipmap count, 11 reserved words, a
// 32-byte pixel format: size, flags, FourCC, bit count, R, G, B and A masks;
// then four caps words and a reserved word), then the surface's mipmap
// levels one after another, each half the size of the one before (at least
// 1 x 1). Compressed levels are rows of 4 x 4 blocks ((w + 3) / 4 x (h + 3)
// / 4 blocks of 8 bytes for DXT1, 16 for DXT3 and DXT5); uncompressed levels
// are rows of w x bit count / 8 bytes, top row first.
//
// Taken: DXT1 (with its one-bit alpha), DXT3, DXT5 (DXT2 and DXT4, their
// premultiplied forms, decode the same), and uncompressed 32-bit BGRA / RGBA
// / BGRX / RGBX, 24-bit BGR / RGB and 8-bit luminance whose masks are whole
// bytes. Refused, with the reason in Error(): a wrong magic, header size or
// pixel-format size; a side of 0 or above kMaxSide; more mipmap levels than
// the image has; volume textures and cube maps; the DX10 extended header and
// other FourCC codes; other uncompressed layouts; and data shorter than its
// levels. Nothing is read beyond the bytes given.
//
// Two ways to the GL: a driver with S3TC ("GL_EXT_texture_compression_s3tc",
// as Mesa has) takes a compressed level as it is stored, with
// CompressedGLFormat(); any other driver gets the level decoded to RGBA8
// (DecompressLevel). PrepareUpload chooses.

#include "platform/egl/GLHeaders.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CArchive;

namespace orvia {

class DdsReader
{
public:
    enum class Format : uint8_t { None, DXT1, DXT3, DXT5, Uncompressed };

    // The largest side taken.
    static constexpr int32_t kMaxSide = 16384;
    // The magic and the header.
    static constexpr size_t kHeaderBytes = 128;
    // The extension that lets a driver take the compressed levels.
    static constexpr const char* kS3tcExtension = "GL_EXT_texture_compression_s3tc";

    // GL formats of the compressed levels.

    // One mipmap level: its size and where its bytes lie in LevelBytes.
    struct Level
    {
        int32_t width = 0;
        int32_t height = 0;
        size_t offset = 0;
        size_t size = 0;
    };

    // What to hand glTexImage2D or glCompressedTexImage2D for one level.
    struct Upload
    {
        bool compressed = false;
        uint32_t internalFormat = 0;    // the compressed format, or GL_RGBA8
        uint32_t format = 0;            // GL_RGBA for decoded levels
        uint32_t type = 0;              // GL_UNSIGNED_BYTE for decoded levels
        int32_t width = 0;
        int32_t height = 0;
        std::span<const uint8_t> stored; // compressed: the reader's stored blocks
        std::vector<uint8_t> decoded;    // otherwise: RGBA8 rows, top row first

        // The bytes to hand over (valid while the reader and this record live).
        std::span<const uint8_t> Bytes() const
        {
            return compressed ? stored : std::span<const uint8_t>(decoded);
        }
    };

    // Reads a whole DDS file image; false, with the reason in Error() and the
    // reader empty, when it is not one this reader takes.
    bool Read(const void* data, size_t size);
    // Reads one DDS image at the archive's position, consuming exactly its
    // bytes (header and levels) when it succeeds. On failure the position is
    // somewhere inside the image: the caller puts it back.
    bool Read(CArchive& ar);
    // Forgets the image.
    void Clear();

    bool IsValid() const { return m_format != Format::None; }
    const std::string& Error() const { return m_error; }
    Format GetFormat() const { return m_format; }
    bool IsCompressed() const;
    int32_t Width() const { return m_levels.empty() ? 0 : m_levels.front().width; }
    int32_t Height() const { return m_levels.empty() ? 0 : m_levels.front().height; }
    int LevelCount() const { return static_cast<int>(m_levels.size()); }
    const Level& GetLevel(int level) const { return m_levels.at(static_cast<size_t>(level)); }
    // The stored bytes of a level (blocks, or pixel rows); empty for a level
    // that does not exist.
    std::span<const uint8_t> LevelBytes(int level) const;
    // The GL format of the compressed levels; 0 for uncompressed images.
    uint32_t CompressedGLFormat() const;

    // Decodes a level to RGBA8 (R, G, B, A bytes), rows top first, `stride`
    // bytes apart (at least width x 4) into `out`, which holds height rows.
    // False for a level that does not exist or a short stride.
    bool DecompressLevel(int level, uint8_t* out, size_t stride) const;
    // The same into a new tight buffer of width x height x 4 bytes.
    bool DecompressLevel(int level, std::vector<uint8_t>* out) const;

    // The level as the driver takes it: the stored blocks when the image is
    // compressed and the driver has S3TC, else decoded RGBA8. False for a
    // level that does not exist or without memory.
    bool PrepareUpload(int level, bool driverTakesS3tc, Upload* out) const;

private:
    // Byte positions of the channels of an uncompressed pixel (-1: absent).
    struct Layout
    {
        int bytes = 0;
        int red = -1;
        int green = -1;
        int blue = -1;
        int alpha = -1;
        bool luminance = false;
    };

    // Checks the header (kHeaderBytes at `header`) and sets the format,
    // layout and levels; *dataBytes gets the bytes the levels need.
    bool ParseHeader(const uint8_t* header, uint64_t* dataBytes);
    bool ParsePixelFormat(const uint8_t* format);
    bool Fail(std::string reason);
    void DecodeBlocks(const Level& level, uint8_t* out, size_t stride) const;
    void DecodeUncompressed(const Level& level, uint8_t* out, size_t stride) const;

    Format m_format = Format::None;
    Layout m_layout;
    std::vector<Level> m_levels;
    std::vector<uint8_t> m_data;   // the levels' bytes
    std::string m_error;
};

} // namespace orvia
