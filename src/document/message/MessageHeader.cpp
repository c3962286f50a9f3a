#include "document/message/MessageHeader.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

#include <cstring>

namespace orvia {

CS MessageHeader::Standard() const
{
    if (version < 8) {
        return CS::ForSize(width, height);
    }
    CS standard = CS::ForSize(width, height);
    standard.SetPixelAspect(pixelAspect);
    standard.SetFrameRate(frameRate);
    return standard;
}

void MessageHeader::Write(CArchive& ar) const
{
    ar << kFileVersion << animationLength << width << height << pixelAspect << frameRate << selectedId;
    for (uint16_t counter : counters)
        ar << counter;
}

uint32_t MessageHeader::ReadVersion(CArchive& ar)
{
    uint32_t value = 0;
    ar >> value;
    return value;
}

void MessageHeader::ReadFields(CArchive& ar)
{
    if (version > kFileVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    if (IsLegacy())
        return;
    if (version >= 9)
        ar >> animationLength;
    // The size is one block: a file that ends inside it is cut short.
    uint8_t size[8];
    if (ar.Read(size, sizeof size) != sizeof size)
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    uint32_t w = 0;
    uint32_t h = 0;
    for (int i = 0; i < 4; ++i) {
        w |= static_cast<uint32_t>(size[i]) << (8 * i);
        h |= static_cast<uint32_t>(size[4 + i]) << (8 * i);
    }
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    if (version >= 8) {
        ar >> pixelAspect >> frameRate;
    } else {
        const CS standard = CS::ForSize(width, height);
        pixelAspect = standard.GetPixelAspect();
        frameRate = standard.frameRate;
    }
    if (version >= 10)
        ar >> selectedId;
    if (version >= 11) {
        for (std::size_t i = 0; i < 5; ++i)
            ar >> counters[i];
    }
    if (version >= 12)
        ar >> counters[5] >> counters[6];
}

void MessageTrailer::Write(CArchive& ar) const
{
    ar << writerVersion.toLatin1().toStdString() << preloadFrames;
    for (int i = 0; i < kReservedWords; ++i)
        ar << uint32_t{0};
}

void MessageTrailer::Read(CArchive& ar)
{
    ar >> writerVersion >> preloadFrames;
    uint32_t reserved = 0;
    for (int i = 0; i < kReservedWords; ++i)
        ar >> reserved;
}

} // namespace orvia
