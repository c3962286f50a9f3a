#include "models3d/cameras_lights/ColladaDirectionalLightPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "models3d/cameras_lights/AxisListTransform.h"
#include "platform/archive/Archive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace {

constexpr int32_t kSectionVersion = 1;

} // namespace

CColladaDirectionalLightPrimitive::CColladaDirectionalLightPrimitive(int32_t number, CNode* node)
    : CDirectionalLightPrimitive(number, node, orvia::ptype::ColladaDirectionalLight)
{
}

CColladaDirectionalLightPrimitive::CColladaDirectionalLightPrimitive(const CLightPrimitive& from)
    : CDirectionalLightPrimitive(from, orvia::ptype::ColladaDirectionalLight)
{
}

void CColladaDirectionalLightPrimitive::Enable(CAnimationState* state)
{
    if (state) {
        EnableSpot(state, &m_rotations);
    }
}

void CColladaDirectionalLightPrimitive::TurnSymbol()
{
    CGL* gl = GL(ContextTypeCurrent);
    m_rotations.ForEachAxisTurn([gl](float angle, float x, float y, float z) { gl->Rotatef(angle, x, y, z); });
}

void CColladaDirectionalLightPrimitive::Serialize(CArchive& ar)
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

void CColladaDirectionalLightPrimitive::Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent,
                                       bool scale, bool rotation, bool translation)
{
    orvia::AxisListTransform::Apply(*this, m_rotations, state, frame, field, parent, scale, rotation, translation);
}
