#include "scene/node/AutoFollowSettings.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"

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
        ar << updateTimingMode << updateTiming << flags;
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
    ar >> read.updateTimingMode >> read.updateTiming >> read.flags;
    *this = read;
}
