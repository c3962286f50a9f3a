#include "plugins/objects3d/PluginObjectTextureLayers.h"

#include "output/compositor/FrameBufferObject.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "scene/node/Node.h"

namespace orvia::plugins {

namespace {

CPluginExObject* TextureLayersPluginObject(const CNode& node)
{
    return dynamic_cast<CPluginExObject*>(node.GetPrimitive());
}

} // namespace

std::unique_ptr<CFrameBufferObject>* CPluginObjectTextureLayers::GetLayerFboSlot(CNode& node, int32_t surface,
                                                                                 int32_t layer)
{
    CPluginExObject* object = TextureLayersPluginObject(node);
    if (!object)
        return m_next ? m_next->GetLayerFboSlot(node, surface, layer) : nullptr;
    CSurfaceInfo* info = object->GetSurfaceInfo(surface - 1, layer, true);
    if (!info)
        return nullptr;
    if (info->kind == layerkind::None)
        info->kind = layerkind::Rendered;
    return &info->renderTarget;
}

bool CPluginObjectTextureLayers::ClearsBeforeDrawing(const CNode& node) const
{
    if (!TextureLayersPluginObject(node))
        return m_next && m_next->ClearsBeforeDrawing(node);
    return true;
}

} // namespace orvia::plugins
