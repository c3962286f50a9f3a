#include "models3d/primitive/MeshTextureLayers.h"

#include "models3d/primitive/3DObjectPrimitive.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

// The mesh kinds whose layers take a render target.
C3DObjectPrimitive* MeshTextureLayersTarget(const CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive)
        return nullptr;
    const int32_t type = primitive->GetTypeId();
    if (type != ptype::WavefrontObject && type != ptype::StudioObject && type != ptype::PictureObject)
        return nullptr;
    return dynamic_cast<C3DObjectPrimitive*>(primitive);
}

} // namespace

std::unique_ptr<CFrameBufferObject>* CMeshTextureLayers::GetLayerFboSlot(CNode& node, int32_t surface, int32_t layer)
{
    C3DObjectPrimitive* mesh = MeshTextureLayersTarget(node);
    if (!mesh)
        return m_next ? m_next->GetLayerFboSlot(node, surface, layer) : nullptr;
    return mesh->GetLayerRenderTargetSlot(surface, layer);
}

bool CMeshTextureLayers::ClearsBeforeDrawing(const CNode& node) const
{
    if (!MeshTextureLayersTarget(node))
        return m_next && m_next->ClearsBeforeDrawing(node);
    return true;
}

} // namespace orvia
