#include "effects/paths/FxData.h"

#include "effects/paths/FxOp.h"
#include "effects/paths/PathCodes.h"

#include <new>

using namespace orvia::paths;

CFxData::CFxData(const CXxData& other)
{
    for (size_t i = 0; i < other.GetOpCount(); ++i) {
        const auto* op = dynamic_cast<const CFxOp*>(other.GetOp(i));
        if (!op) {
            continue;
        }
        const CFxOp::Params& p = op->GetParams();
        switch (op->Kind()) {
        case kQuadratic:
            AddQuadratic(p[kXCenter], p[kYCenter], p[kRadius], p[kStart], p[kEnd]);
            break;
        case kCubic:
            AddCubic(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kStart], p[kEnd]);
            break;
        case kSine:
            AddSine(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kStart], p[kEnd]);
            break;
        case kCosine:
            AddCosine(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kStart], p[kEnd]);
            break;
        case kArc:
            AddArc(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kSpiral], p[kStart], p[kEnd]);
            break;
        case kPoint:
            AddPoint(p[kStart], p[kXCenter], p[kRadius], p[kAspect], p[kYCenter]);
            break;
        default:
            break;
        }
    }
}

std::unique_ptr<CXxOp> CFxData::CreateOp(int32_t kind)
{
    if (kind < 0 || kind > kLastSegmentKind) {
        return nullptr;
    }
    try {
        return std::make_unique<CFxOp>(kind);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int32_t CFxData::AddSegment(int32_t kind, float xCenter, float yCenter, float radius, float aspect, float spiral,
                            float start, float end)
{
    std::unique_ptr<CFxOp> op;
    try {
        op = std::make_unique<CFxOp>(kind);
    } catch (const std::bad_alloc&) {
        return PATH_E_OUTOFMEMORY;
    }
    op->SetParams({xCenter, yCenter, radius, aspect, spiral, start, end});
    op->SetAxis(m_axis);
    op->SetJoin(m_join);
    return AddOp(std::move(op));
}

int32_t CFxData::AddQuadratic(float a, float b, float c, float start, float end)
{
    return AddSegment(kQuadratic, a, b, c, 0.0f, 0.0f, start, end);
}

int32_t CFxData::AddCubic(float a, float b, float c, float d, float start, float end)
{
    return AddSegment(kCubic, a, b, c, d, 0.0f, start, end);
}

int32_t CFxData::AddSine(float a, float b, float c, float d, float start, float end)
{
    return AddSegment(kSine, a, b, c, d, 0.0f, start, end);
}

int32_t CFxData::AddCosine(float a, float b, float c, float d, float start, float end)
{
    return AddSegment(kCosine, a, b, c, d, 0.0f, start, end);
}

int32_t CFxData::AddArc(float x, float y, float radius, float aspect, float spiral, float startAngle,
                        float endAngle)
{
    return AddSegment(kArc, x, y, radius, aspect, spiral, startAngle, endAngle);
}

int32_t CFxData::AddPoint(float x, float y, float headExtent, float tailExtent, float direction)
{
    return AddSegment(kPoint, y, direction, headExtent, tailExtent, 0.0f, x, x);
}

int32_t CFxData::SetAxis(uint32_t axis)
{
    if (axis > kLastPlaneAxis) {
        return kPathInvalidArg;
    }
    m_axis = axis;
    return 0;
}

int32_t CFxData::SetJoin(uint32_t join)
{
    if (join != kJoinNone && join != kJoinStraight && join != kJoinCurve) {
        return kPathInvalidArg;
    }
    m_join = join;
    return 0;
}
