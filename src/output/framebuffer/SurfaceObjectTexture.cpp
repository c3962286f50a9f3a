#include "output/framebuffer/SurfaceObjectTexture.h"

#include "output/compositor/ObjectCapture.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCanvasView.h"
#include "render/Dib.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectTextureRoles.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <memory>

namespace orvia {

namespace {

CPrimitive* SurfaceTextureOwnerOf(const CNode* target)
{
    CPrimitive* primitive = target ? target->GetPrimitive() : nullptr;
    return primitive ? primitive->GetTextureOwner() : nullptr;
}

} // namespace

bool CSurfaceObjectTexture::IsSurfaceTarget(const CNode* target)
{
    const CPrimitive* owner = SurfaceTextureOwnerOf(target);
    if (!owner)
        return false;
    const int32_t type = owner->GetTypeId();
    const bool kind = type == ptype::PluginObject || ptype::IsMeshOrCharacter(type);
    return kind && dynamic_cast<const IObjectTextureSurfaceRole*>(owner) != nullptr;
}

bool CSurfaceObjectTexture::Apply(CFrameBuffer& buffer, CNode* source, CNode* target, int32_t surface, int32_t layer)
{
    IOutputCanvasView* view = buffer.GetCanvasView();
    const CPrimitive* window = source ? source->GetPrimitive() : nullptr;
    if (!view || !window || window->GetTypeId() != ptype::TextWindow || !IsSurfaceTarget(target))
        return false;
    // The view's context stays current until the surface has its picture
    // (a character makes its texture on it).
    CObjectCapture context(buffer);
    if (!context.HasContext())
        return false;
    const std::unique_ptr<CDib> dib = buffer.CaptureObjectDibOffscreen(source, 0);
    if (!dib)
        return false;
    const bool applied = SurfaceTextureOwnerOf(target)->SetSurfaceReference(kTextureAttribute, surface, layer, dib.get());
    if (applied)
        view->Invalidate();
    return applied;
}

} // namespace orvia
