#pragma once

// CFxData: the path data of text on a curve: a CXxData whose records are
// path segments (CFxOp, kinds 0 to 5), with the plane (axis) and join given
// to every segment added through the add operations.
//
// Meaning of the parameters (XCenter, YCenter, Radius, Aspect, Spiral,
// Start, End) by kind:
//   0 y = a x^2 + b x + c      a, b, c = XCenter, YCenter, Radius; x from Start to End
//   1 y = a x^3 + b x^2 + c x + d   d = Aspect
//   2 y = a sin(b (x - c)) + d     amplitude, frequency, phase, offset
//   3 the same with cosine
//   4 arc: centre (XCenter, YCenter), radius, vertical scale Aspect, radius
//     growth Spiral over the sweep, from angle Start to End in degrees
//   5 point at (Start, XCenter), End = Start, direction YCenter in degrees,
//     head extent Radius (towards the next segment), tail extent Aspect

#include "effects/paths/XxData.h"

#include <cstdint>

class CFxData : public CXxData
{
public:
    CFxData() = default;
    // Every segment of `other` of kind 0 to 5 added again through the add
    // operation of its kind: the copies carry this container's axis and join
    // (0 and 6), not the source's. Other records and the strings stay behind.
    explicit CFxData(const CXxData& other);
    CFxData(const CFxData& other) : CFxData(static_cast<const CXxData&>(other)) {}
    CFxData& operator=(const CFxData&) = delete;

    // A zeroed segment of kinds 0 to 5; null for any other kind.
    std::unique_ptr<CXxOp> CreateOp(int32_t kind) override;

    // Each returns 0, or PATH_E_OUTOFMEMORY when the segment cannot be kept.
    int32_t AddQuadratic(float a, float b, float c, float start, float end);
    int32_t AddCubic(float a, float b, float c, float d, float start, float end);
    int32_t AddSine(float a, float b, float c, float d, float start, float end);
    int32_t AddCosine(float a, float b, float c, float d, float start, float end);
    int32_t AddArc(float x, float y, float radius, float aspect, float spiral, float startAngle, float endAngle);
    int32_t AddPoint(float x, float y, float headExtent, float tailExtent, float direction);

    // 0, 1 or 2 (0); anything else answers 22 and changes nothing.
    int32_t SetAxis(uint32_t axis);
    // 4, 5 or 6 (0); anything else answers 22 and changes nothing.
    int32_t SetJoin(uint32_t join);
    uint32_t GetAxis() const { return m_axis; }
    uint32_t GetJoin() const { return m_join; }

private:
    int32_t AddSegment(int32_t kind, float xCenter, float yCenter, float radius, float aspect, float spiral,
                       float start, float end);

    uint32_t m_axis = 0;
    uint32_t m_join = 6;
};
