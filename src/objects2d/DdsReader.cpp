#include "objects2d/DdsReader.h"

#include "objects2d/DxtBlocks.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "platform/archive/LittleEndian.h"
#include "platform/egl/GLHeaders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace orvia {

namespace {

// Header fields, as byte offsets from the start of the file.
constexpr size_t kSizeAt = 4;
constexpr size_t kFlagsAt = 8;
constexpr size_t kHeightAt = 12;
constexpr size_t kWidthAt = 16;
constexpr size_t kDepthAt = 24;
constexpr size_t kMipCountAt = 28;
constexpr size_t kPixelFormatAt = 76;
constexpr size_t kCapsAt = 108;
constexpr size_t kCaps2At = 112;
// Pixel-format fields, from the start of the pixel format.
constexpr size_t kFormatFlagsAt = 4;
constexpr size_t kFourCCAt = 8;
constexpr size_t kBitCountAt = 12;
constexpr size_t kRedMaskAt = 16;
constexpr size_t kGreenMaskAt = 20;
constexpr size_t kBlueMaskAt = 24;
constexpr size_t kAlphaMaskAt = 28;

constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;

constexpr uint32_t kFlagMipCount = 0x20000;    // DDSD_MIPMAPCOUNT
constexpr uint32_t kFlagDepth = 0x800000;      // DDSD_DEPTH
constexpr uint32_t kCapsMipmap = 0x400000;     // DDSCAPS_MIPMAP
constexpr uint32_t kCaps2CubeMap = 0x200;      // DDSCAPS2_CUBEMAP
constexpr uint32_t kCaps2Volume = 0x200000;    // DDSCAPS2_VOLUME

constexpr uint32_t kFormatAlphaPixels = 0x1;   // DDPF_ALPHAPIXELS
constexpr uint32_t kFormatFourCC = 0x4;        // DDPF_FOURCC
constexpr uint32_t kFormatRGB = 0x40;          // DDPF_RGB
constexpr uint32_t kFormatLuminance = 0x20000; // DDPF_LUMINANCE

constexpr uint32_t FourCC(const char (&code)[5])
{
    return uint32_t{static_cast<uint8_t>(code[0])} | uint32_t{static_cast<uint8_t>(code[1])} << 8 |
           uint32_t{static_cast<uint8_t>(code[2])} << 16 | uint32_t{static_cast<uint8_t>(code[3])} << 24;
}

// The byte a mask selects in a pixel of `bytes` bytes: -1 for no mask, -2 for
// a mask that is not one whole byte of the pixel.
int ByteOfMask(uint32_t mask, int bytes)
{
    if (mask == 0)
        return -1;
    for (int k = 0; k < bytes; ++k) {
        if (mask == 0xFFu << (8 * k))
            return k;
    }
    return -2;
}

// The number of levels of a full mipmap chain down to 1 x 1.
int FullChain(int32_t width, int32_t height)
{
    int levels = 1;
    for (int32_t side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

std::string FourCCText(uint32_t code)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((code >> (8 * i)) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

} // namespace

void DdsReader::Clear()
{
    m_format = Format::None;
    m_layout = Layout{};
    m_levels.clear();
    m_data.clear();
    m_data.shrink_to_fit();
}

bool DdsReader::Fail(std::string reason)
{
    Clear();
    m_error = std::move(reason);
    return false;
}

bool DdsReader::IsCompressed() const
{
    return m_format == Format::DXT1 || m_format == Format::DXT3 || m_format == Format::DXT5;
}

uint32_t DdsReader::CompressedGLFormat() const
{
    switch (m_format) {
    case Format::DXT1:
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;   // RGBA, so that the one-bit alpha is kept
    case Format::DXT3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case Format::DXT5:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    default:
        return 0;
    }
}

bool DdsReader::ParsePixelFormat(const uint8_t* format)
{
    if (ReadLittleEndian32(format) != kPixelFormatSize)
        return Fail("pixel format size " + std::to_string(ReadLittleEndian32(format)) + ", not 32");
    const uint32_t flags = ReadLittleEndian32(format + kFormatFlagsAt);
    if (flags & kFormatFourCC) {
        const uint32_t code = ReadLittleEndian32(format + kFourCCAt);
        if (code == FourCC("DXT1"))
            m_format = Format::DXT1;
        else if (code == FourCC("DXT2") || code == FourCC("DXT3"))
            m_format = Format::DXT3;
        else if (code == FourCC("DXT4") || code == FourCC("DXT5"))
            m_format = Format::DXT5;
        else if (code == FourCC("DX10"))
            return Fail("the DX10 extended header is not supported");
        else
            return Fail("FourCC '" + FourCCText(code) + "' is not supported");
        return true;
    }

    const uint32_t bitCount = ReadLittleEndian32(format + kBitCountAt);
    Layout layout;
    layout.bytes = static_cast<int>(bitCount / 8);
    if ((flags & kFormatLuminance) && bitCount == 8 && !(flags & kFormatAlphaPixels)) {
        layout.luminance = true;
        layout.red = layout.green = layout.blue = ByteOfMask(ReadLittleEndian32(format + kRedMaskAt), 1);
    } else if ((flags & kFormatRGB) && (bitCount == 24 || bitCount == 32)) {
        layout.red = ByteOfMask(ReadLittleEndian32(format + kRedMaskAt), layout.bytes);
        layout.green = ByteOfMask(ReadLittleEndian32(format + kGreenMaskAt), layout.bytes);
        layout.blue = ByteOfMask(ReadLittleEndian32(format + kBlueMaskAt), layout.bytes);
        if (flags & kFormatAlphaPixels)
            layout.alpha = ByteOfMask(ReadLittleEndian32(format + kAlphaMaskAt), layout.bytes);
        const bool distinct = layout.red != layout.green && layout.red != layout.blue && layout.green != layout.blue &&
                              (layout.alpha < 0 || (layout.alpha != layout.red && layout.alpha != layout.green &&
                                                    layout.alpha != layout.blue));
        if (!distinct)
            return Fail("channel masks that are not separate bytes");
    } else {
        return Fail("uncompressed format (flags 0x" + Hex(flags) + ", " + std::to_string(bitCount) +
                    " bits) is not supported");
    }
    if (layout.red < 0 || layout.green < 0 || layout.blue < 0 || layout.alpha < -1)
        return Fail("channel masks that are not whole bytes");
    m_layout = layout;
    m_format = Format::Uncompressed;
    return true;
}

bool DdsReader::ParseHeader(const uint8_t* header, uint64_t* dataBytes)
{
    Clear();
    m_error.clear();
    if (std::memcmp(header, "DDS ", 4) != 0)
        return Fail("not a DDS image (no \"DDS \" magic)");
    if (ReadLittleEndian32(header + kSizeAt) != kHeaderSize)
        return Fail("header size " + std::to_string(ReadLittleEndian32(header + kSizeAt)) + ", not 124");
    const uint32_t flags = ReadLittleEndian32(header + kFlagsAt);
    const uint32_t height = ReadLittleEndian32(header + kHeightAt);
    const uint32_t width = ReadLittleEndian32(header + kWidthAt);
    if (width < 1 || height < 1 || width > static_cast<uint32_t>(kMaxSide) || height > static_cast<uint32_t>(kMaxSide))
        return Fail("size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1 to " +
                    std::to_string(kMaxSide));
    const uint32_t caps = ReadLittleEndian32(header + kCapsAt);
    const uint32_t caps2 = ReadLittleEndian32(header + kCaps2At);
    if ((caps2 & kCaps2Volume) || ((flags & kFlagDepth) && ReadLittleEndian32(header + kDepthAt) > 1))
        return Fail("volume textures are not supported");
    if (caps2 & kCaps2CubeMap)
        return Fail("cube maps are not supported");
    if (!ParsePixelFormat(header + kPixelFormatAt))
        return false;

    const int chain = FullChain(static_cast<int32_t>(width), static_cast<int32_t>(height));
    uint32_t count = 1;
    if ((flags & kFlagMipCount) || (caps & kCapsMipmap))
        count = std::max<uint32_t>(1, ReadLittleEndian32(header + kMipCountAt));
    if (count > static_cast<uint32_t>(chain))
        return Fail(std::to_string(count) + " mipmap levels, more than the " + std::to_string(chain) + " of a " +
                    std::to_string(width) + " x " + std::to_string(height) + " image");

    const uint64_t blockBytes = m_format == Format::DXT1 ? kDxt1BlockBytes : kDxt35BlockBytes;
    uint64_t offset = 0;
    int32_t w = static_cast<int32_t>(width);
    int32_t h = static_cast<int32_t>(height);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t size = IsCompressed()
            ? uint64_t((w + 3) / 4) * uint64_t((h + 3) / 4) * blockBytes
            : uint64_t(w) * uint64_t(h) * static_cast<uint64_t>(m_layout.bytes);
        m_levels.push_back(Level{w, h, static_cast<size_t>(offset), static_cast<size_t>(size)});
        offset += size;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    *dataBytes = offset;
    return true;
}

bool DdsReader::Read(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size < kHeaderBytes)
        return Fail("the image is shorter than the DDS header");
    uint64_t dataBytes = 0;
    if (!ParseHeader(bytes, &dataBytes))
        return false;
    if (size - kHeaderBytes < dataBytes)
        return Fail("the levels need " + std::to_string(dataBytes) + " bytes, the image has " +
                    std::to_string(size - kHeaderBytes));
    try {
        m_data.assign(bytes + kHeaderBytes, bytes + kHeaderBytes + dataBytes);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    }
    return true;
}

bool DdsReader::Read(CArchive& ar)
{
    uint8_t header[kHeaderBytes];
    if (!ReadArchiveExact(ar, header, sizeof header))
        return Fail("the image is shorter than the DDS header");
    uint64_t dataBytes = 0;
    if (!ParseHeader(header, &dataBytes))
        return false;
    std::vector<uint8_t> data;
    if (!ReadArchiveBytes(ar, dataBytes, &data))
        return Fail("the levels need " + std::to_string(dataBytes) + " bytes, more than the archive holds");
    m_data = std::move(data);
    return true;
}

std::span<const uint8_t> DdsReader::LevelBytes(int level) const
{
    if (level < 0 || level >= LevelCount())
        return {};
    const Level& l = m_levels[static_cast<size_t>(level)];
    return std::span<const uint8_t>(m_data).subspan(l.offset, l.size);
}

void DdsReader::DecodeBlocks(const Level& level, uint8_t* out, size_t stride) const
{
    const int blocksWide = (level.width + 3) / 4;
    const int blocksHigh = (level.height + 3) / 4;
    const size_t blockBytes = m_format == Format::DXT1 ? kDxt1BlockBytes : kDxt35BlockBytes;
    const uint8_t* block = m_data.data() + level.offset;
    uint8_t pixels[kDxtBlockPixels * 4];
    for (int by = 0; by < blocksHigh; ++by) {
        const int rows = std::min(4, level.height - by * 4);
        for (int bx = 0; bx < blocksWide; ++bx, block += blockBytes) {
            if (m_format == Format::DXT1)
                DecodeDxt1Block(block, pixels);
            else if (m_format == Format::DXT3)
                DecodeDxt3Block(block, pixels);
            else
                DecodeDxt5Block(block, pixels);
            // Blocks at the right and bottom edges may reach past the image.
            const size_t columns = static_cast<size_t>(std::min(4, level.width - bx * 4));
            for (int py = 0; py < rows; ++py) {
                uint8_t* target = out + static_cast<size_t>(by * 4 + py) * stride + static_cast<size_t>(bx) * 16;
                std::memcpy(target, pixels + py * 16, columns * 4);
            }
        }
    }
}

void DdsReader::DecodeUncompressed(const Level& level, uint8_t* out, size_t stride) const
{
    const Layout& l = m_layout;
    const uint8_t* in = m_data.data() + level.offset;
    for (int y = 0; y < level.height; ++y) {
        uint8_t* target = out + static_cast<size_t>(y) * stride;
        for (int x = 0; x < level.width; ++x, in += l.bytes, target += 4) {
            target[0] = in[l.red];
            target[1] = in[l.green];
            target[2] = in[l.blue];
            target[3] = l.alpha >= 0 ? in[l.alpha] : 0xFF;
        }
    }
}

bool DdsReader::DecompressLevel(int level, uint8_t* out, size_t stride) const
{
    if (!out || level < 0 || level >= LevelCount())
        return false;
    const Level& l = m_levels[static_cast<size_t>(level)];
    if (stride < static_cast<size_t>(l.width) * 4)
        return false;
    if (IsCompressed())
        DecodeBlocks(l, out, stride);
    else
        DecodeUncompressed(l, out, stride);
    return true;
}

bool DdsReader::DecompressLevel(int level, std::vector<uint8_t>* out) const
{
    if (level < 0 || level >= LevelCount())
        return false;
    const Level& l = m_levels[static_cast<size_t>(level)];
    try {
        out->assign(static_cast<size_t>(l.width) * static_cast<size_t>(l.height) * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return DecompressLevel(level, out->data(), static_cast<size_t>(l.width) * 4);
}

bool DdsReader::PrepareUpload(int level, bool driverTakesS3tc, Upload* out) const
{
    if (level < 0 || level >= LevelCount())
        return false;
    const Level& l = m_levels[static_cast<size_t>(level)];
    *out = Upload{};
    out->width = l.width;
    out->height = l.height;
    if (IsCompressed() && driverTakesS3tc) {
        out->compressed = true;
        out->internalFormat = CompressedGLFormat();
        out->stored = LevelBytes(level);
        return true;
    }
    out->internalFormat = GL_RGBA8;
    out->format = GL_RGBA;
    out->type = GL_UNSIGNED_BYTE;
    return DecompressLevel(level, &out->decoded);
}

} // namespace orvia
