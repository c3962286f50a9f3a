#include "models3d/cameras_lights/ColladaSpotLightPrimitive.h"

#include "models3d/cameras_lights/AxisListTransform.h"
#include "platform/archive/Archive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace {

constexpr int32_t kSectionVersion = 1;

} // namespace

CColladaSpotLightPrimitive::CColladaSpotLightPrimitive(int32_t number, CNode* node)
    : CSpotLightPrimitive(number, node, orvia::ptype::ColladaSpotLight)
{
}

CColladaSpotLightPrimitive::CColladaSpotLightPrimitive(const CLightPrimitive& from)
    : CSpotLightPrimitive(from, orvia::ptype::ColladaSpotLight)
{
}

void CColladaSpotLightPrimitive::Enable(CAnimationState* state)
{
    if (state) {
        EnableSpot(state, &m_rotations);
    }
}

void CColladaSpotLightPrimitive::Serialize(CArchive& ar)
{
    CLightPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kSectionVersion;
    } else {
        int32_t version = 0;
        ar >> version;
    }
    m_rotations.Serialize(ar);
}

void CColladaSpotLightPrimitive::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent,
                                       bool scale, bool rotation, bool translation)
{
    orvia::AxisListTransform::Apply(*this, m_rotations, state, frame, field, parent, scale, rotation, translation);
}
