#include "templates3d/characters/CharacterTextureLayers.h"

#include "output/compositor/FrameBufferObject.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/characters/CharacterPrimitive.h"

namespace orvia {

namespace {

CCharacterPrimitive* CharacterOf(const CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    if (!primitive || primitive->GetTypeId() != ptype::Character3D)
        return nullptr;
    return dynamic_cast<CCharacterPrimitive*>(primitive);
}

} // namespace

std::unique_ptr<CFrameBufferObject>* CCharacterTextureLayers::GetLayerFboSlot(CNode& node, int32_t surface,
                                                                              int32_t layer)
{
    CCharacterPrimitive* character = CharacterOf(node);
    if (!character)
        return m_next ? m_next->GetLayerFboSlot(node, surface, layer) : nullptr;
    if (surface < 1 || surface > character->GetSurfaceCount())
        return nullptr;
    SurfaceLayer* at = character->Surfaces().Layer(surface - 1, layer);
    if (!at)
        return nullptr;
    at->textureType = SurfaceLayer::kLiveTarget;
    return &at->renderTarget;
}

bool CCharacterTextureLayers::ClearsBeforeDrawing(const CNode& node) const
{
    if (!CharacterOf(node))
        return m_next && m_next->ClearsBeforeDrawing(node);
    return true;
}

} // namespace orvia
