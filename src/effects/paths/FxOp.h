#pragma once

// CFxOp: one path segment. Kinds 0 quadratic, 1 cubic, 2 sine, 3 cosine,
// 4 arc, 5 control point; seven parameters named after the path editor's
// properties, whose meaning depends on the kind (see FxData.h); the plane
// (axis 0 to 2, or 3 for a depth profile that gives the z of the segments
// after it) and how it joins the path before it (4 none, 5 straight line,
// 6 curve). In the stream: kind, tag, the seven floats, axis, join (44 bytes).

#include "effects/paths/XxOp.h"

#include <array>
#include <cstdint>

namespace orvia::paths {

enum SegmentKind : int32_t
{
    kQuadratic = 0,
    kCubic = 1,
    kSine = 2,
    kCosine = 3,
    kArc = 4,
    kPoint = 5,
    kLastSegmentKind = 5,
};

// Axis words.
inline constexpr uint32_t kAxisDepthProfile = 3;
inline constexpr uint32_t kLastPlaneAxis = 2;
// Join words.
inline constexpr uint32_t kJoinNone = 4;
inline constexpr uint32_t kJoinStraight = 5;
inline constexpr uint32_t kJoinCurve = 6;

// Indexes of the seven parameters.
enum SegmentParam : int
{
    kXCenter = 0,
    kYCenter = 1,
    kRadius = 2,
    kAspect = 3,
    kSpiral = 4,
    kStart = 5,
    kEnd = 6,
    kSegmentParamCount = 7,
};

} // namespace orvia::paths

class CFxOp : public CXxOp
{
public:
    using Params = std::array<float, orvia::paths::kSegmentParamCount>;

    explicit CFxOp(int32_t kind) : CXxOp(kind) {}

    int32_t Read(CPathByteReader& reader) override;
    int32_t Write(CPathByteWriter& writer) const override;

    const Params& GetParams() const { return m_params; }
    float Param(orvia::paths::SegmentParam which) const { return m_params[which]; }
    void SetParams(const Params& params) { m_params = params; }
    uint32_t Axis() const { return m_axis; }
    uint32_t Join() const { return m_join; }
    void SetAxis(uint32_t axis) { m_axis = axis; }
    void SetJoin(uint32_t join) { m_join = join; }

private:
    Params m_params{};
    uint32_t m_axis = 0;
    uint32_t m_join = 0;
};
