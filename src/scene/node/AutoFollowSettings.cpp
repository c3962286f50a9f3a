#include "scene/node/AutoFollowSettings.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

#include <algorithm>
#include <array>

namespace {

// The block's fields: the timing mode and value (12 bytes), then the flags.
constexpr uint32_t kAutoFollowTimingBytes = 12;
// Records written before the block had its size hold the timing mode where
// the size is now: 0 (frames) or 1 (pixels per second), then the value and
// the flags.
constexpr uint32_t kAutoFollowEarliestModes = 1;

void SkipAutoFollowBytes(CArchive& ar, uint32_t count)
{
    std::array<char, 256> scratch{};
    while (count > 0) {
        const uint32_t part = std::min<uint32_t>(count, static_cast<uint32_t>(scratch.size()));
        if (ar.Read(scratch.data(), part) != part) {
            throw CArchiveException(CArchiveException::endOfFile);
        }
        count -= part;
    }
}

} // namespace

bool CAutoFollowSettings::IsAnyAxisConnected() const
{
    return std::any_of(anchor.begin(), anchor.end(), [](int32_t value) { return value != -1; });
}

bool CAutoFollowSettings::IsAnyAxisScaled() const
{
    return std::any_of(scale.begin(), scale.end(), [](bool value) { return value; });
}

bool CAutoFollowSettings::UpdatesOn(int32_t kind) const
{
    if ((flags & kFlagAsKeys) == 0) {
        return false;
    }
    return kind != 1 || (flags & kFlagSuspended) == 0;
}

void CAutoFollowSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << referenceName << referenceKind << externalReference << externalReferenceKind;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            ar << anchor[axis] << offset[axis];
        }
        for (int32_t value : connect) {
            ar << value;
        }
        for (bool value : scale) {
            ar << static_cast<uint8_t>(value ? 1 : 0);
        }
        for (double value : scalePadding) {
            ar << value;
        }
        ar << kBlockSize << updateTimingMode << updateTiming << flags;
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kRecordVersion) {
        throw CArchiveException(CArchiveException::badSchema);
    }
    // Read into a fresh record so that a damaged one leaves these settings whole.
    CAutoFollowSettings read;
    ar >> read.referenceName >> read.referenceKind >> read.externalReference >> read.externalReferenceKind;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        ar >> read.anchor[axis] >> read.offset[axis];
    }
    for (int32_t& value : read.connect) {
        ar >> value;
    }
    for (bool& value : read.scale) {
        uint8_t byte = 0;
        ar >> byte;
        value = byte != 0;
    }
    for (double& value : read.scalePadding) {
        ar >> value;
    }
    read.LoadBlock(ar);
    *this = read;
}

void CAutoFollowSettings::LoadBlock(CArchive& ar)
{
    uint32_t size = 0;
    ar >> size;
    if (size <= kAutoFollowEarliestModes) {
        // An earlier record of this program: the timing mode, then the rest.
        updateTimingMode = static_cast<int32_t>(size);
        ar >> updateTiming >> flags;
        return;
    }
    // The flags are stored only by a block that holds them.
    flags = 0;
    if (size < kAutoFollowTimingBytes) {
        SkipAutoFollowBytes(ar, size);
        return;
    }
    ar >> updateTimingMode >> updateTiming;
    if (size < kBlockSize) {
        SkipAutoFollowBytes(ar, size - kAutoFollowTimingBytes);
        return;
    }
    ar >> flags;
    SkipAutoFollowBytes(ar, size - kBlockSize);
}
