// CCameraPrimitive: clip planes, box classification for culling and the
// backward test of the render order.

#include "models3d/cameras_lights/CameraPrimitive.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>

namespace {

// Whole degrees (truncated toward zero) reduced into 0..359.
int WholeDegrees(double degrees)
{
    if (!std::isfinite(degrees)) {
        return 0;
    }
    const double truncated = std::trunc(std::fmod(degrees, 360.0));
    int value = static_cast<int>(truncated);
    if (value < 0) {
        value += 360;
    }
    return value;
}

bool FacesAway(int degrees)
{
    return degrees >= 91 && degrees <= 269;
}

} // namespace

void CCameraPrimitive::ExtractFrustumPlanes(float out[24]) const
{
    const orvia::FrustumPlanes::Planes planes =
        orvia::FrustumPlanes::Extract(m_projectionFloat.data(), m_modelViewFloat.data());
    std::copy(planes.begin(), planes.end(), out);
}

int CCameraPrimitive::ClassifyBox(CPrimitive* primitive) const
{
    if (!primitive) {
        return orvia::FrustumPlanes::kOutside;
    }
    if (!m_hasEyePlanes) {
        return orvia::FrustumPlanes::kInside;
    }
    const std::array<float, 6>& box = primitive->GetExtents();
    const CNode* node = primitive->GetOwnerNode();
    const bool countEvery = node && node->GetChildCount() > 0;
    return orvia::FrustumPlanes::ClassifyBox(m_eyePlanes, box.data(), primitive->GetStoredMatrix(), countEvery);
}

bool CCameraPrimitive::IsInViewFrustum(CPrimitive& primitive)
{
    return ClassifyBox(&primitive) != orvia::FrustumPlanes::kOutside;
}

bool CCameraPrimitive::IsFacingBackward(int32_t frame, int32_t field)
{
    CNode* node = GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(frame, field) : nullptr;
    if (!state) {
        return false;
    }
    const bool x = FacesAway(WholeDegrees(state->GetAttribute(orvia::attr::XRotation, true)));
    const bool y = FacesAway(WholeDegrees(state->GetAttribute(orvia::attr::YRotation, true)));
    return x != y;
}
