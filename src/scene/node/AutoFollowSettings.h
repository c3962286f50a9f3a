#pragma once

// CAutoFollowSettings: a node's auto-follow relation: which node it follows
// (the reference, matched by the reference kind), where its box is placed on
// the reference's box (anchors, connect points, offsets), whether it takes
// the reference's size (scale flags and paddings), how fast a size change
// is animated, and the evaluation flags. The node owns one once it follows
// another; the node record carries it (docs/formats/node.md, "Auto-follow
// settings record").
//
// Record (little-endian): DWORD record version (1); reference (wide
// string); LONG reference kind; external-scene reference (wide string);
// LONG its kind; LONG anchor X, double offset X, LONG anchor Y, double
// offset Y, LONG anchor Z, double offset Z; LONG connect X, Y, Z; BYTE scale
// X, Y, Z; double scale padding X, Y, Z; DWORD block size (16) and the
// block: LONG update timing mode, double update timing value, DWORD flags.
// A block of another size is read as far as it is stored and no further.
// Records this program wrote before the block had its size (the timing
// mode, 0 or 1, where the size is now) still load. Another record version
// is refused with the archive's bad-schema exception.

#include <QString>

#include <array>
#include <cstdint>

class CArchive;

class CAutoFollowSettings
{
public:
    static constexpr uint32_t kRecordVersion = 1;
    // The size of the block this program writes.
    static constexpr uint32_t kBlockSize = 16;

    // Reference kinds.
    static constexpr int32_t kKindNone = -1;
    static constexpr int32_t kKindName = 0;
    static constexpr int32_t kKindDescription = 1;
    static constexpr int32_t kKindGuid = 2;
    static constexpr int32_t kKindPrevious = 7;
    static constexpr int32_t kKindNext = 8;

    // Flags bits.
    static constexpr uint32_t kFlagAsKeys = 2;
    static constexpr uint32_t kFlagSuspended = 4;

    // Stores when the archive stores, loads otherwise. A load replaces every field.
    void Serialize(CArchive& ar);

    // Any axis placed on the reference (an anchor other than -1).
    bool IsAnyAxisConnected() const;
    // Any axis scaled to the reference.
    bool IsAnyAxisScaled() const;
    // Whether the relation updates for `kind` of update: applied once as
    // keys (flags bit 1); for kind 1 only while that application is not
    // suspended (bit 2 clear).
    bool UpdatesOn(int32_t kind) const;

    bool operator==(const CAutoFollowSettings&) const = default;

    QString referenceName;                  // empty: no relation
    int32_t referenceKind = kKindGuid;
    QString externalReference;              // a reference in another scene; carried through
    int32_t externalReferenceKind = kKindNone;
    std::array<int32_t, 3> anchor{-1, -1, -1};  // -1: the axis is not followed
    std::array<double, 3> offset{0.0, 0.0, 0.0};
    std::array<int32_t, 3> connect{-1, -1, -1};
    std::array<bool, 3> scale{false, false, false};
    std::array<double, 3> scalePadding{0.0, 0.0, 0.0};
    int32_t updateTimingMode = 0; // 0 frames, 1 pixels per second
    double updateTiming = 0.0;
    uint32_t flags = 8;

private:
    void LoadBlock(CArchive& ar);
};
