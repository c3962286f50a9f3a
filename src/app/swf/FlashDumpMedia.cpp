// CFlashDump: image bytes, lossless bitmaps (inflated with zlib) and
// sounds: their formats, sound info, ADPCM and MP3 stream blocks.

#include "app/swf/FlashFileDumperPrivate.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace orvia {

namespace {

constexpr int kImageBytesPerRow = 16;
constexpr int kColoursPerRow = 8;
// Lossless bitmap formats.
constexpr uint8_t kBitmapColourMapped = 3;
constexpr uint8_t kBitmap15 = 4;
constexpr uint8_t kBitmap32 = 5;
// The most pixel bytes a dump inflates: a bitmap's header can claim far
// more than any movie holds.
constexpr std::size_t kLargestBitmapBytes = std::size_t{64} << 20;

// Sound formats.
constexpr int kSoundUncompressed = 0;
constexpr int kSoundAdpcm = 1;
constexpr int kSoundMp3 = 2;

const char* SoundFormatName(int format)
{
    switch (format) {
    case 0: return "uncompressed";
    case 1: return "ADPCM";
    case 2: return "MP3";
    case 3: return "uncompressed little-endian";
    case 6: return "Nellymoser";
    default: return "unknown";
    }
}

const char* SoundRateName(int rate)
{
    static const char* const kRates[] = {"5.5", "11", "22", "44"};
    return kRates[rate & 3];
}

// MPEG audio frame header fields.
constexpr uint32_t kMp3Sync = 0x7FF;
constexpr int kMp3Layer3 = 1;
constexpr int kMpegVersion1 = 3;
constexpr int kMpegVersion2 = 2;
constexpr int kMpegVersion25 = 0;
constexpr int kMp3Mono = 3;

int Mp3BitRate(int version, int index)
{
    static const int kVersion1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kVersion2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    return (version == kMpegVersion1 ? kVersion1 : kVersion2)[index & 15] * 1000;
}

int Mp3SampleRate(int version, int index)
{
    static const int kVersion1[4] = {44100, 48000, 32000, 0};
    static const int kVersion2[4] = {22050, 24000, 16000, 0};
    static const int kVersion25[4] = {11025, 12000, 8000, 0};
    const int* rates = version == kMpegVersion1 ? kVersion1 : version == kMpegVersion2 ? kVersion2 : kVersion25;
    return rates[index & 3];
}

const char* MpegVersionName(int version)
{
    switch (version) {
    case kMpegVersion1: return "1";
    case kMpegVersion2: return "2";
    case kMpegVersion25: return "2.5";
    default: return "3?";
    }
}

// Inflates into `out` until it holds `size` bytes; zlib's message (or its
// code's text) when the stream fails or ends first.
bool InflateBitmapPart(z_stream& stream, std::vector<uint8_t>& out, std::size_t size, std::string& error)
{
    out.clear();
    constexpr std::size_t kInflateStep = std::size_t{1} << 16;
    while (out.size() < size) {
        const std::size_t had = out.size();
        const std::size_t step = std::min(kInflateStep, size - had);
        out.resize(had + step);
        stream.next_out = out.data() + had;
        stream.avail_out = static_cast<uInt>(step);
        const int code = inflate(&stream, Z_NO_FLUSH);
        out.resize(had + step - stream.avail_out);
        if (code == Z_STREAM_END && out.size() < size) {
            error = "unexpected end of data";
            return false;
        }
        if (code != Z_OK && code != Z_STREAM_END) {
            error = stream.msg ? stream.msg : zError(code);
            return false;
        }
        if (code == Z_OK && out.size() == had && stream.avail_in == 0) {
            error = "unexpected end of data";
            return false;
        }
    }
    return true;
}

} // namespace

void CFlashDump::DumpImageBytes()
{
    Out("      %s----- dumping image details -----", Indent());
    for (int column = 0; Left() > 0; ++column) {
        if (column % kImageBytesPerRow == 0)
            Out("\n      %s", Indent());
        Out("%02x ", static_cast<unsigned>(U8()));
    }
    Out("\n");
}

void CFlashDump::DumpLosslessBitmap(bool alpha)
{
    Out("%stagDefineBitsLossless tagid %-5u\n", Indent(), static_cast<unsigned>(U16()));
    FlashBitmap bitmap;
    bitmap.format = U8();
    bitmap.width = U16();
    bitmap.height = U16();
    bitmap.tableSize = bitmap.format < kBitmap15 ? U8() + 1u : 0u;
    bitmap.alpha = alpha;
    Out("%sformat %-3u width %-5u height %-5u tableSize %d\n", Indent(), static_cast<unsigned>(bitmap.format),
        static_cast<unsigned>(bitmap.width), static_cast<unsigned>(bitmap.height), static_cast<int>(bitmap.tableSize));
    const std::size_t data = m_pos;
    if (!DumpBitmapPixels(bitmap))
        return;
    // The image bytes: the compressed data as it stands in the file.
    m_pos = data;
    DumpImageBytes();
}

bool CFlashDump::DumpBitmapPixels(const FlashBitmap& bitmap)
{
    const int bitsPerPixel = bitmap.format == kBitmapColourMapped ? 8
        : bitmap.format == kBitmap15                              ? 16
        : bitmap.format == kBitmap32                              ? 32
                                                                  : 0;
    if (bitsPerPixel == 0)
        return true;
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(m_file.data() + m_pos);
    stream.avail_in = static_cast<uInt>(Left());
    if (inflateInit(&stream) != Z_OK) {
        Out("Zlib cmap error : %s\n", stream.msg ? stream.msg : "cannot start");
        return false;
    }
    struct StreamEnd
    {
        z_stream& held;
        ~StreamEnd() { inflateEnd(&held); }
    } streamEnd{stream};
    const std::size_t entrySize = bitmap.alpha ? 4 : 3;
    std::vector<uint8_t> table;
    std::string error;
    if (bitmap.tableSize > 0) {
        if (!InflateBitmapPart(stream, table, bitmap.tableSize * entrySize, error)) {
            Out("Zlib cmap error : %s\n", error.c_str());
            return false;
        }
        Out("\n");
        for (uint32_t entry = 0; entry < bitmap.tableSize; ++entry) {
            const uint8_t* colour = table.data() + entry * entrySize;
            Out("%02x%02x%02x ", static_cast<unsigned>(colour[0]), static_cast<unsigned>(colour[1]), static_cast<unsigned>(colour[2]));
            if ((entry + 1) % kColoursPerRow == 0)
                Out("\n");
        }
    }
    // Rows padded to 32 bits.
    const std::size_t rowBytes = (static_cast<std::size_t>(bitmap.width) * bitsPerPixel / 8 + 3) & ~std::size_t{3};
    const std::size_t size = rowBytes * bitmap.height;
    std::vector<uint8_t> pixels;
    if (size > kLargestBitmapBytes) {
        Out("Zlib data error : %s\n", "bitmap too large to dump");
        return false;
    }
    if (!InflateBitmapPart(stream, pixels, size, error)) {
        Out("Zlib data error : %s\n", error.c_str());
        return false;
    }
    Out("\n");
    for (uint32_t row = 0; row < bitmap.height; ++row) {
        const uint8_t* line = pixels.data() + row * rowBytes;
        for (uint32_t column = 0; column < bitmap.width; ++column) {
            uint32_t red = 0;
            uint32_t green = 0;
            uint32_t blue = 0;
            uint32_t opacity = 0;
            if (bitmap.format == kBitmapColourMapped) {
                const uint32_t index = line[column];
                if (index < bitmap.tableSize) {
                    const uint8_t* colour = table.data() + index * entrySize;
                    red = colour[0];
                    green = colour[1];
                    blue = colour[2];
                    opacity = bitmap.alpha ? colour[3] : 0;
                }
            } else if (bitmap.format == kBitmap15) {
                const uint32_t value = static_cast<uint32_t>(line[column * 2] << 8) | line[column * 2 + 1];
                red = (value >> 10) & 31;
                green = (value >> 5) & 31;
                blue = value & 31;
            } else {
                const uint8_t* pixel = line + column * 4;
                opacity = pixel[0];
                red = pixel[1];
                green = pixel[2];
                blue = pixel[3];
            }
            Out("%02X%02X%02X%02X ", static_cast<unsigned>(red), static_cast<unsigned>(green),
                static_cast<unsigned>(blue), static_cast<unsigned>(opacity));
        }
        Out("\n");
    }
    Out("\n");
    return true;
}

void CFlashDump::DumpSoundInfo(bool startSound)
{
    const uint8_t flags = U8();
    Out("      %scode %-3u", Indent(), static_cast<unsigned>(flags));
    if (flags & 0x01)
        Out(startSound ? " inpoint %u " : " inpoint %u", static_cast<unsigned>(U32()));
    if (flags & 0x02)
        Out(startSound ? " oupoint %u" : " outpoint %u", static_cast<unsigned>(U32()));
    if (flags & 0x04)
        Out(" loops %u", static_cast<unsigned>(U16()));
    Out("\n");
    if (flags & 0x08) {
        const uint32_t points = U8();
        for (uint32_t point = 0; point < points && !m_overrun; ++point) {
            const unsigned mark = U32();
            const unsigned left = U16();
            const unsigned right = U16();
            Out("\n      %smark44 %u left chanel %u right chanel %u\n", Indent(), mark, left, right);
        }
    }
}

void CFlashDump::DumpDefineSound()
{
    U16();
    const uint8_t format = U8();
    const uint32_t samples = U32();
    Out("%stagDefineSound: ", Indent());
    Out("%s %skHz %s-bit %s NumberOfSamples:%d (%08x)\n", SoundFormatName(format >> 4), SoundRateName(format >> 2),
        (format & 0x02) ? "16" : "8", (format & 0x01) ? "stereo" : "mono", static_cast<int>(samples),
        static_cast<unsigned>(samples));
}

void CFlashDump::DumpStreamHead(const char* suffix)
{
    U8();
    const uint8_t stream = U8();
    const int samples = U16();
    m_streamFormat = stream >> 4;
    m_streamWide = (stream & 0x02) != 0;
    m_streamStereo = (stream & 0x01) != 0;
    Out("%stagSoundStreamHead%s: %s %skHz %s-bit %s AverageSamplesPerFrame:%d\n", Indent(), suffix,
        SoundFormatName(m_streamFormat), SoundRateName(stream >> 2), m_streamWide ? "16" : "8",
        m_streamStereo ? "stereo" : "mono", samples);
}

void CFlashDump::DumpStreamBlock()
{
    Out("%stagSoundStreamBlock: ", Indent());
    switch (m_streamFormat) {
    case kSoundUncompressed:
        Out("%s  uncompressed samples\n", Indent());
        break;
    case kSoundAdpcm: {
        InitBits();
        const int codeBits = static_cast<int>(GetBits(2)) + 2;
        Out("%d-bit ADPCM %d-bit %s ", codeBits, m_streamWide ? 16 : 8, m_streamStereo ? "stereo" : "mono");
        Out("\n");
        break;
    }
    case kSoundMp3: {
        const int samples = U16();
        const int delay = S16();
        Out("%s  MP3: SamplesPerFrame:%d Delay:%d\n", Indent(), samples, delay);
        DumpMp3Frames();
        break;
    }
    default:
        Out("\n");
        break;
    }
}

void CFlashDump::DumpMp3Frames()
{
    for (int frame = 0; Left() >= 4; ++frame) {
        uint32_t header = 0;
        for (int byte = 0; byte < 4; ++byte)
            header = header << 8 | U8();
        const int version = static_cast<int>((header >> 19) & 3);
        const int layer = static_cast<int>((header >> 17) & 3);
        const int bitRate = Mp3BitRate(version, static_cast<int>(header >> 12));
        const int sampleRate = Mp3SampleRate(version, static_cast<int>(header >> 10));
        const int padding = static_cast<int>((header >> 9) & 1);
        const bool stereo = static_cast<int>((header >> 6) & 3) != kMp3Mono;
        if ((header >> 21) != kMp3Sync || version == 1 || layer != kMp3Layer3 || bitRate == 0 || sampleRate == 0) {
            Out("\t\tBAD MP3 FRAME HEADER\n");
            return;
        }
        const int length = (version == kMpegVersion1 ? 144 : 72) * bitRate / sampleRate + padding - 4;
        const int decoded = (version == kMpegVersion1 ? 1152 : 576) * (stereo ? 2 : 1);
        Out("%s  Frame%d: MPEG%s Layer%d %dHz %s %dbps size:Encoded:%d Decoded:%d\n", Indent(), frame,
            MpegVersionName(version), 3, sampleRate, stereo ? "stereo" : "mono", bitRate, length, decoded);
        m_pos += static_cast<std::size_t>(std::max(length, 0));
    }
    Out("\n");
}

} // namespace orvia
