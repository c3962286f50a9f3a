// CSoftMaskEffect: the stored record (little-endian), written as version 7:
//
//   DWORD version, DWORD options, LONG render pass, LONG colour mode,
//   LONG first attribute id, LONG attribute count
//
// Older versions: below 6 a LONG count and that many records of nine words
// (frame, progress, blank, width, centre x, centre y, direction as floats,
// mirror, invert) follow the version; they become keys at the first Reset.
// Version 2 then holds one byte (non-zero sets Force Optimal Depth) and
// nothing more; 3 and up the options, 4 and up the render pass, 5 and up the
// colour mode, 7 and up the attribute ids. A newer version is refused as a
// bad schema. The block always counts nine attributes, whatever a record
// says, so that no id outside the nine is taken for one of them.

#include "effects/softmask/SoftMaskEffect.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"

using namespace orvia::effects::softmask;

namespace {

float ReadMaskFloat(CArchive& ar)
{
    float value = 0.0f;
    ar >> value;
    return value;
}

} // namespace

void CSoftMaskEffect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << m_options << m_renderPass << m_colourMode << m_nFirstAttribute
           << m_nAttributeCount;
        return;
    }
    LoadRecord(ar);
    InitializeAfterLoad();
}

void CSoftMaskEffect::LoadRecord(CArchive& ar)
{
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version > kStoredVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("a soft mask record of a version this program does not read"));
    }
    if (version < 6) {
        const int32_t count = orvia::archive::ReadLong(ar);
        for (int32_t i = 0; i < count; ++i) {
            PendingKey key;
            key.frame = orvia::archive::ReadLong(ar);
            key.progress = ReadMaskFloat(ar);
            key.blank = ReadMaskFloat(ar);
            key.width = ReadMaskFloat(ar);
            key.centreX = ReadMaskFloat(ar);
            key.centreY = ReadMaskFloat(ar);
            key.direction = ReadMaskFloat(ar);
            key.mirror = orvia::archive::ReadLong(ar);
            key.invert = orvia::archive::ReadLong(ar);
            key.enabled = 1;
            m_pendingKeys.emplace(key.frame, key);
        }
    }
    if (version == 2) {
        SetOption(kOptionForceOptimalDepth, orvia::archive::ReadByte(ar) != 0);
        return;
    }
    if (version >= 3) {
        m_options = orvia::archive::ReadDword(ar);
    }
    if (version >= 4) {
        m_renderPass = orvia::archive::ReadLong(ar);
    }
    if (version >= 5) {
        m_colourMode = orvia::archive::ReadLong(ar);
    }
    if (version >= 7) {
        m_nFirstAttribute = orvia::archive::ReadLong(ar);
        (void)orvia::archive::ReadLong(ar); // the count: always nine
        m_nAttributeCount = kAttributeCount;
    }
}
