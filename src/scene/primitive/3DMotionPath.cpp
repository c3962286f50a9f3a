#include "scene/primitive/3DMotionPath.h"

#include "platform/archive/Archive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"

#include <set>

C3DMotionPath::C3DMotionPath(CPrimitive* owner) : m_owner(owner)
{
}

void C3DMotionPath::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void C3DMotionPath::Store(CArchive& ar) const
{
    ar << kSchema << static_cast<uint32_t>(m_segments.size());
    for (const Segment& segment : m_segments) {
        ar << segment.kind;
        for (float value : segment.handle1) {
            ar << value;
        }
        for (float value : segment.handle2) {
            ar << value;
        }
        ar << static_cast<uint32_t>(segment.dashStart ? 1 : 0) << static_cast<uint32_t>(segment.dashEnd ? 1 : 0);
        ar << segment.ease1 << segment.ease2;
    }
}

void C3DMotionPath::Load(CArchive& ar)
{
    uint16_t schema = 0;
    uint32_t count = 0;
    ar >> schema >> count;
    // The count comes from the file: segments are added one by one as their
    // bytes arrive, so a damaged count ends at the end of the file rather
    // than in a large allocation.
    std::vector<Segment> segments;
    for (uint32_t index = 0; index < count; ++index) {
        Segment segment;
        int32_t dashStart = 0;
        int32_t dashEnd = 0;
        ar >> segment.kind;
        for (float& value : segment.handle1) {
            ar >> value;
        }
        for (float& value : segment.handle2) {
            ar >> value;
        }
        ar >> dashStart >> dashEnd;
        segment.dashStart = dashStart > 0;
        segment.dashEnd = dashEnd > 0;
        ar >> segment.ease1;
        if (schema > 1) {
            ar >> segment.ease2;
        }
        segments.push_back(segment);
    }
    m_segments = std::move(segments);
}

int32_t C3DMotionPath::Build(const CTransformation& transformation)
{
    std::set<int32_t> frames;
    for (const int32_t attribute : {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition}) {
        for (int32_t frame = transformation.GetNextKeyFrame(attribute, -1); frame >= 0;
             frame = transformation.GetNextKeyFrame(attribute, frame)) {
            frames.insert(frame);
        }
    }
    const std::size_t intervals = frames.size() > 1 ? frames.size() - 1 : 0;
    m_segments.resize(intervals);
    return static_cast<int32_t>(intervals);
}
