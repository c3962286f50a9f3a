#include "scene/primitive/AttributeAvailability.h"

#include "scene/animation/AttributeIds.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

bool MaskIsOneOf(int32_t mask, std::initializer_list<int32_t> masks)
{
    for (int32_t m : masks) {
        if (mask == m) {
            return true;
        }
    }
    return false;
}

// Ids below 1000.
bool IsLowIdAvailable(int32_t id, const AttributeSubject& s, bool visual)
{
    using namespace orvia::attr;
    const int32_t mask = s.renderPassMask;
    const int32_t type = s.typeId;
    switch (id) {
    case XPosition:
    case YPosition:
    case ZPosition:
        return visual;
    case XRotation:
    case YRotation:
    case ZRotation:
        return visual && type != ptype::PositionalLight;
    case XScale:
    case YScale:
    case ZScale:
        return visual && (MaskIsOneOf(mask, {16, 2, 1}) || type == ptype::Template3D || type == ptype::AutoSpacingGroup);
    case XCenter:
    case YCenter:
    case ZCenter:
        return MaskIsOneOf(mask, {16, 2, 1, 0}) || type == ptype::SpotLight || type == ptype::ColladaSpotLight
            || type == ptype::Template3D
            || type == ptype::AutoSpacingGroup;
    case RGBADiffuse:
        return mask == ptype::kMaskLight || type == ptype::Image2D || type == ptype::Media;
    case Focus:
        return mask == ptype::kMaskCamera || type == ptype::SpotLight || type == ptype::ColladaSpotLight;
    case Shine:
        return s.surfaceCount > 0 || type == ptype::SpotLight || type == ptype::ColladaSpotLight;
    case LoopEnabled:
    case LoopFrames:
    case LoopIterations:
    case PlaybackEvent:
        return type == ptype::Events;
    case Transparency:
        return visual || mask == ptype::kMaskClip;
    case EffectPct:
        return mask == ptype::kMaskTextWindow || mask == ptype::kMaskVisual;
    case Unused:
    case ITVEventType:
    case kSharedCount: // 54
        return false;
    case PauseEnabled:
    case PauseType:
    case PauseTimeout:
        return type == ptype::Events || type == ptype::Template3D || mask == ptype::kMaskTextWindow;
    default:
        break;
    }
    if (id >= TexXScale && id <= TexY4Scale) {
        return visual;
    }
    return true; // 25-37, 47-53, 55-999 and negative ids
}

} // namespace

bool IsVisualSubject(const AttributeSubject& subject)
{
    return subject.renderPassMask != ptype::kMaskTimelineControl && subject.renderPassMask != ptype::kMaskClip
        && subject.typeId != ptype::GlobalLight;
}

bool IsAttributeAvailableFor(int32_t id, const AttributeSubject& subject)
{
    const bool visual = IsVisualSubject(subject);
    if (id < attr::kFirstPrimitiveId) {
        return IsLowIdAvailable(id, subject, visual);
    }
    if (id <= attr::kLastPrimitiveId) {
        return visual;
    }
    if (id <= attr::kLastSurfaceTextureId) {
        return visual && attr::DecodeSurfaceTextureId(id).valid;
    }
    return true;
}

} // namespace orvia
