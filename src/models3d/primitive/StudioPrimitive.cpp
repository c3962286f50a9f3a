#include "models3d/primitive/StudioPrimitive.h"

#include "platform/archive/Archive.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <exception>

namespace {

constexpr int32_t kStudioModelTail = 1;

} // namespace

C3DStudioPrimitive::C3DStudioPrimitive()
{
    SetTypeId(orvia::ptype::StudioObject);
}

C3DStudioPrimitive::C3DStudioPrimitive(const QString& path, bool depthSorted, bool triangleStrip)
    : C3DObjectPrimitive(path)
{
    SetTypeId(orvia::ptype::StudioObject);
    bool read = false;
    try {
        read = Load3DStudio(path, depthSorted, true);
    } catch (const std::exception&) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("3D Object Load Failed");
        request.icon = orvia::PromptIcon::Error;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        read = false;
    }
    if (!read || !IsLoaded())
        return;
    SetTriangleStrip(triangleStrip);
    CreateVertexBuffer();
}

void C3DStudioPrimitive::Serialize(CArchive& ar)
{
    C3DObjectPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        if (GetModel())
            ar << kStudioModelTail;
        return;
    }
    if (GetModel()) {
        int32_t tail = 0;
        ar >> tail;  // its value says nothing more
    }
}
