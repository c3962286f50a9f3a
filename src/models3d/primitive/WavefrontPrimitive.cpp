#include "models3d/primitive/WavefrontPrimitive.h"

#include "platform/archive/Archive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace {

constexpr int32_t kModelTail = 1;

} // namespace

CWavefrontPrimitive::CWavefrontPrimitive()
{
    SetTypeId(orvia::ptype::WavefrontObject);
}

CWavefrontPrimitive::CWavefrontPrimitive(const QString& path, bool triangleStrip) : C3DObjectPrimitive(path)
{
    SetTypeId(orvia::ptype::WavefrontObject);
    if (!LoadWavefront(path, 0, true))
        return;
    SetTriangleStrip(triangleStrip);
    CreateVertexBuffer();
}

void CWavefrontPrimitive::Serialize(CArchive& ar)
{
    C3DObjectPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        if (GetModel())
            ar << kModelTail;
        return;
    }
    if (GetModel()) {
        int32_t tail = 0;
        ar >> tail;  // its value says nothing more
    }
}
