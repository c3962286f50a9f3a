// CFlashFileDumper: the dump file, the header, the reader and the tag loop.

#include "app/swf/FlashFileDumper.h"
#include "app/swf/FlashFileDumperPrivate.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdarg>
#include <memory>

namespace orvia {

namespace {

// The smallest file the header can describe.
constexpr uint32_t kFlashSmallestFile = 21;
constexpr std::size_t kFlashHeaderBytes = 8;
// A tag's 6-bit length 63 says a 32-bit length follows.
constexpr uint32_t kFlashLongTag = 63;

enum FlashTagCode : uint16_t {
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagDefineShape = 2,
    kTagFreeCharacter = 3,
    kTagPlaceObject = 4,
    kTagRemoveObject = 5,
    kTagDefineBits = 6,
    kTagDefineButton = 7,
    kTagJpegTables = 8,
    kTagSetBackgroundColor = 9,
    kTagDefineFont = 10,
    kTagDefineText = 11,
    kTagDoAction = 12,
    kTagDefineFontInfo = 13,
    kTagDefineSound = 14,
    kTagStartSound = 15,
    kTagDefineButtonSound = 17,
    kTagSoundStreamHead = 18,
    kTagSoundStreamBlock = 19,
    kTagDefineBitsLossless = 20,
    kTagDefineBitsJpeg2 = 21,
    kTagDefineShape2 = 22,
    kTagDefineButtonCxform = 23,
    kTagProtect = 24,
    kTagPlaceObject2 = 26,
    kTagRemoveObject2 = 28,
    kTagDefineShape3 = 32,
    kTagDefineText2 = 33,
    kTagDefineButton2 = 34,
    kTagDefineBitsJpeg3 = 35,
    kTagDefineBitsLossless2 = 36,
    kTagDefineEditText = 37,
    kTagDefineSprite = 39,
    kTagNameCharacter = 40,
    kTagFrameLabel = 43,
    kTagSoundStreamHead2 = 45,
    kTagDefineMorphShape = 46,
    kTagDefineFont2 = 48,
};

// Closes the dump file however the dump ends.
struct FlashFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FlashFile = std::unique_ptr<std::FILE, FlashFileCloser>;

} // namespace

QString FlashDumpPath(const QString& path)
{
    // The last "." of the file name: one in a folder's name ("/v1.2/movie")
    // is no extension.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return QString();
    return path.left(dot + 1) + QStringLiteral("dmp");
}

int DumpFlashFile(const QString& path)
{
    const QString dumpPath = FlashDumpPath(path);
    if (dumpPath.isEmpty())
        return 0;
    const FlashFile out(std::fopen(dumpPath.toUtf8().constData(), "wb"));
    if (!out)
        return 0;
    CFlashFileDumper(out.get()).DumpFile(path.toUtf8().toStdString());
    return 0;
}

bool CFlashFileDumper::DumpFile(const std::string& path)
{
    const FlashFile in(std::fopen(path.c_str(), "rb"));
    if (!in) {
        std::fprintf(m_out, "ERROR: Can't open file %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> file(kFlashHeaderBytes);
    if (std::fread(file.data(), 1, file.size(), in.get()) != file.size()) {
        std::fprintf(m_out, "ERROR: Can't read the header of file %s\n", path.c_str());
        return false;
    }
    // The rest of the file, as far as the header says it goes. Read in
    // steps, so that a false size asks for no more memory than the file has.
    const uint32_t size = file[4] | (file[5] << 8) | (file[6] << 16) | (static_cast<uint32_t>(file[7]) << 24);
    constexpr std::size_t kStep = std::size_t{1} << 16;
    while (file.size() < size) {
        const std::size_t want = std::min<std::size_t>(kStep, size - file.size());
        const std::size_t had = file.size();
        file.resize(had + want);
        const std::size_t got = std::fread(file.data() + had, 1, want, in.get());
        file.resize(had + got);
        if (got != want)
            break;
    }
    return DumpBytes(std::move(file));
}

bool CFlashFileDumper::DumpBytes(std::vector<uint8_t> file)
{
    if (file.size() < kFlashHeaderBytes) {
        std::fprintf(m_out, "ERROR: Can't read the header of file %s\n", "in memory");
        return false;
    }
    std::fprintf(m_out, "----- Reading the file header -----\n");
    if (file[0] != 'F' || file[1] != 'W' || file[2] != 'S') {
        std::fprintf(m_out, "ERROR: Illegal Header - not a Shockwave Flash File\n");
        return false;
    }
    const uint32_t size = file[4] | (file[5] << 8) | (file[6] << 16) | (static_cast<uint32_t>(file[7]) << 24);
    std::fprintf(m_out, "FWS\nFile version \t%u\nFile size \t%u\n", static_cast<unsigned>(file[3]),
                 static_cast<unsigned>(size));
    if (size < kFlashSmallestFile) {
        std::fprintf(m_out, "ERROR: file size is too short\n");
        return false;
    }
    // A file shorter than its header says ends the dump here; bytes after
    // that size are not the movie's.
    if (file.size() < size)
        return false;
    file.resize(size);
    return CFlashDump(m_out, std::move(file)).DumpMovie();
}

CFlashDump::CFlashDump(std::FILE* out, std::vector<uint8_t> file) : m_out(out), m_file(std::move(file))
{
    m_limit = m_file.size();
}

void CFlashDump::Out(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(m_out, format, arguments);
    va_end(arguments);
}

// ---- reading ----

uint8_t CFlashDump::U8()
{
    m_bitsLeft = 0;
    if (m_pos >= m_limit) {
        m_overrun = true;
        return 0;
    }
    return m_file[m_pos++];
}

uint16_t CFlashDump::U16()
{
    const uint16_t low = U8();
    return static_cast<uint16_t>(low | (U8() << 8));
}

uint32_t CFlashDump::U32()
{
    const uint32_t low = U16();
    return low | (static_cast<uint32_t>(U16()) << 16);
}

std::string CFlashDump::String()
{
    std::string text;
    for (uint8_t c = U8(); c != 0; c = U8())
        text.push_back(static_cast<char>(c));
    return text;
}

void CFlashDump::InitBits()
{
    m_bitsLeft = 0;
}

uint32_t CFlashDump::GetBits(int count)
{
    uint32_t value = 0;
    for (int bit = 0; bit < count; ++bit) {
        if (m_bitsLeft == 0) {
            m_bitByte = U8();
            m_bitsLeft = 8;
        }
        --m_bitsLeft;
        value = (value << 1) | ((m_bitByte >> m_bitsLeft) & 1u);
    }
    return value;
}

int32_t CFlashDump::GetSBits(int count)
{
    const uint32_t value = GetBits(count);
    if (count > 0 && count < 32 && (value & (1u << (count - 1))))
        return static_cast<int32_t>(value | ~((1u << count) - 1));
    return static_cast<int32_t>(value);
}

FlashRect CFlashDump::Rect()
{
    InitBits();
    const int bits = static_cast<int>(GetBits(5));
    FlashRect rect;
    rect.xmin = GetSBits(bits);
    rect.xmax = GetSBits(bits);
    rect.ymin = GetSBits(bits);
    rect.ymax = GetSBits(bits);
    InitBits();
    return rect;
}

// ---- the movie and its tags ----

bool CFlashDump::DumpMovie()
{
    m_pos = kFlashHeaderBytes;
    const FlashRect frame = Rect();
    Out("Movie width \t%u\n", static_cast<unsigned>((frame.xmax - frame.xmin) / 20));
    Out("Movie height \t%u\n", static_cast<unsigned>((frame.ymax - frame.ymin) / 20));
    const uint16_t rate = U16();
    Out("Frame rate \t%u\n", static_cast<unsigned>(rate >> 8));
    Out("Frame count \t%u\n", static_cast<unsigned>(U16()));
    Out("\n----- Reading movie details -----\n");
    DumpTags(0, m_file.size());
    Out("\n***** Finished Dumping SWF File Information *****\n");
    return true;
}

void CFlashDump::DumpTags(int depth, std::size_t end)
{
    int frame = 0;
    if (depth == 0)
        Out("\n%s<----- dumping frame %d file offset 0x%04x ----->\n", Indent(), frame, static_cast<unsigned>(m_pos));
    while (m_pos < end) {
        // The tag's header, within the movie or sprite.
        SetLimit(end);
        m_overrun = false;
        const uint16_t word = U16();
        const uint16_t code = static_cast<uint16_t>(word >> 6);
        uint32_t length = word & 63u;
        if (length == kFlashLongTag)
            length = U32();
        if (m_overrun)
            break;
        const std::size_t tagEnd = m_pos + length;
        SetLimit(std::min(tagEnd, end));
        DumpTag(code, length, depth, frame, tagEnd);
        m_pos = tagEnd;
        if (code == kTagEnd)
            break;
    }
}

void CFlashDump::DumpSprite(int depth)
{
    const std::string outer = m_indent;
    if (m_indent.size() < static_cast<std::size_t>(CFlashFileDumper::kMaxSpriteDepth))
        m_indent.push_back('\t');
    const uint16_t id = U16();
    const uint16_t frames = U16();
    Out("%stagDefineSprite \ttagid %-5u \tframe count %-5u\n", Indent(), static_cast<unsigned>(id),
        static_cast<unsigned>(frames));
    // Sprites nested deeper than a movie needs (a crafted file) are not
    // followed: their tags are skipped.
    if (depth < CFlashFileDumper::kMaxSpriteDepth) {
        // The saved stream of the enclosing level comes back after it.
        const int format = m_streamFormat;
        const bool wide = m_streamWide;
        const bool stereo = m_streamStereo;
        DumpTags(depth + 1, m_limit);
        m_streamFormat = format;
        m_streamWide = wide;
        m_streamStereo = stereo;
    }
    m_indent = outer;
}

void CFlashDump::DumpTag(uint16_t code, uint32_t length, int depth, int& frame, std::size_t tagEnd)
{
    const auto id = [this] { return static_cast<unsigned>(U16()); };
    switch (code) {
    case kTagEnd:
        Out("%stagEnd\n", Indent());
        break;
    case kTagShowFrame:
        Out("%stagShowFrame\n", Indent());
        Out("\n%s<----- dumping frame %d file offset 0x%04x ----->\n", Indent(), ++frame,
            static_cast<unsigned>(tagEnd));
        break;
    case kTagDefineShape:
        DumpShape(false);
        break;
    case kTagDefineShape2:
        Out("%stagDefineShape2 -> ", Indent());
        DumpShape(false);
        break;
    case kTagDefineShape3:
        Out("%stagDefineShape3: -> ", Indent());
        DumpShape(true);
        break;
    case kTagFreeCharacter:
        Out("%stagFreeCharacter \ttagid %-5u\n", Indent(), id());
        break;
    case kTagPlaceObject: {
        const unsigned character = id();
        Out("%stagPlaceObject \ttagid %-5u depth %-5u\n", Indent(), character, id());
        DumpMatrix();
        if (Left() > 0)
            DumpColourTransform(false);
        break;
    }
    case kTagRemoveObject: {
        const unsigned character = id();
        Out("%stagRemoveObject \ttagid %-5u depth %-5u\n", Indent(), character, id());
        break;
    }
    case kTagDefineBits:
        Out("%stagDefineBits \ttagid %-5u\n", Indent(), id());
        DumpImageBytes();
        break;
    case kTagDefineButton:
        DumpButton();
        break;
    case kTagJpegTables:
        Out("%stagJPEGTables\n", Indent());
        DumpImageBytes();
        break;
    case kTagSetBackgroundColor: {
        const uint32_t red = U8();
        const uint32_t green = U8();
        const uint32_t blue = U8();
        Out("%stagSetBackgroundColor \tRGB_HEX %06x\n", Indent(), static_cast<unsigned>(red << 16 | green << 8 | blue));
        break;
    }
    case kTagDefineFont:
        DumpFont();
        break;
    case kTagDefineText:
        DumpText();
        break;
    case kTagDoAction:
        Out("%stagDoAction\n", Indent());
        DumpActions();
        break;
    case kTagDefineFontInfo:
        DumpFontInfo();
        break;
    case kTagDefineSound:
        DumpDefineSound();
        break;
    case kTagStartSound:
        Out("%stagStartSound \ttagid %-5u\n", Indent(), id());
        DumpSoundInfo(true);
        break;
    case kTagDefineButtonSound:
        Out("%stagDefineButtonSound \ttagid %-5u\n", Indent(), id());
        for (const char* state : {"upState", "overState", "downState"}) {
            const unsigned sound = id();
            Out("      %s%s \ttagid %-5u\n", Indent(), state, sound);
            if (sound != 0)
                DumpSoundInfo(false);
        }
        break;
    case kTagSoundStreamHead:
        DumpStreamHead("");
        break;
    case kTagSoundStreamHead2:
        DumpStreamHead("2");
        break;
    case kTagSoundStreamBlock:
        DumpStreamBlock();
        break;
    case kTagDefineBitsLossless:
    case kTagDefineBitsLossless2:
        DumpLosslessBitmap(code == kTagDefineBitsLossless2);
        break;
    case kTagDefineBitsJpeg2:
        Out("%stagDefineBitsJPEG2 \ttagid %-5u\n", Indent(), id());
        break;
    case kTagDefineButtonCxform:
        Out("%stagDefineButtonCxform \ttagid %-5u\n", Indent(), id());
        // Each transform takes at least a byte: the loop ends at the tag's end.
        while (Left() > 0 && !m_overrun)
            DumpColourTransform(false);
        break;
    case kTagProtect:
        Out("%stagProtect\n", Indent());
        break;
    case kTagPlaceObject2:
        DumpPlaceObject2();
        break;
    case kTagRemoveObject2:
        Out("%stagRemoveObject2 depth %-5u\n", Indent(), id());
        break;
    case kTagDefineText2:
        Out("%stagDefineText2 \ttagid %-5u\n", Indent(), id());
        break;
    case kTagDefineButton2:
        DumpButton2();
        break;
    case kTagDefineBitsJpeg3:
        Out("%stagDefineBitsJPEG3 \ttagid %-5u\n", Indent(), id());
        DumpImageBytes();
        break;
    case kTagDefineEditText:
        DumpEditText();
        break;
    case kTagDefineSprite:
        DumpSprite(depth);
        break;
    case kTagNameCharacter: {
        const unsigned character = id();
        Out("%stagNameCharacter \ttagid %-5u label '%s'\n", Indent(), character, String().c_str());
        break;
    }
    case kTagFrameLabel:
        Out("%stagFrameLabel lable \"%s\"\n", Indent(), String().c_str());
        break;
    case kTagDefineMorphShape:
        DumpMorphShape();
        break;
    case kTagDefineFont2:
        DumpFont2();
        break;
    default:
        Out("%sUnknown Tag:0x%02x len:0x%02x\n", Indent(), static_cast<unsigned>(code), static_cast<unsigned>(length));
        break;
    }
}

} // namespace orvia
