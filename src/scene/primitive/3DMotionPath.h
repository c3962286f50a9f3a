#pragma once

// C3DMotionPath: the stored shape of a node's motion path, one segment per
// interval between successive position keys. Only what the record carries
// is held here: each segment's kind, its two spline handles, its two dash
// flags and its two ease fractions. Frames, key points and samples follow
// from the position keys and are not stored.
//
// Record (little-endian): WORD schema (2 when stored); DWORD segment count;
// per segment: DWORD kind, P1 as three floats, P2 as three floats, DWORD
// start dash flag, DWORD end dash flag (each read as set when above 0),
// float e1, and float e2 only when the schema is above 1.

#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <vector>

class CPrimitive;
class CTransformation;

class C3DMotionPath : public CObject
{
public:
    static constexpr uint16_t kSchema = 2;

    struct Segment
    {
        int32_t kind = 0; // 0 linear, 1 spline, 2 jump
        std::array<float, 3> handle1{};
        std::array<float, 3> handle2{};
        bool dashStart = false;
        bool dashEnd = false;
        float ease1 = 0.5f;
        float ease2 = 0.5f;

        bool operator==(const Segment&) const = default;
    };

    explicit C3DMotionPath(CPrimitive* owner);

    void Serialize(CArchive& ar) override;

    CPrimitive* GetOwner() const { return m_owner; }
    const std::vector<Segment>& GetSegments() const { return m_segments; }
    int32_t GetSegmentCount() const { return static_cast<int32_t>(m_segments.size()); }
    void AddSegment(const Segment& segment) { m_segments.push_back(segment); }
    // Brings the path in step with the transformation's position keys after
    // they changed (a resize, a key edit): one segment for each interval
    // between successive key frames of XPosition, YPosition and ZPosition.
    // The segments that still have an interval keep their shape; new ones
    // are linear. The number of segments.
    int32_t Build(const CTransformation& transformation);

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    CPrimitive* m_owner; // not owned
    std::vector<Segment> m_segments;
};
