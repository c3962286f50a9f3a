#pragma once

// CCharacterTextureLayers: the 3D characters' part of the output's
// IObjectTextureLayers service: the frame-buffer-object slot of a
// character's texture layer (the layer's render target, which the layer
// owns and deletes with its texture), into which the output draws a 3D
// template that the layer shows. A character's target is cleared before each
// drawing. Nodes of other primitives are handed to `next` (the 3D objects'
// and plug-in objects' part, when one is given).

#include "output/ports/ObjectTextureLayers.h"

namespace orvia {

class CCharacterTextureLayers final : public IObjectTextureLayers
{
public:
    explicit CCharacterTextureLayers(IObjectTextureLayers* next = nullptr) : m_next(next) {}

    // Surfaces count from 1, layers from 0; null when the node's primitive is
    // not a character or has no such layer.
    std::unique_ptr<CFrameBufferObject>* GetLayerFboSlot(CNode& node, int32_t surface, int32_t layer) override;
    bool ClearsBeforeDrawing(const CNode& node) const override;

private:
    IObjectTextureLayers* m_next;   // not owned
};

} // namespace orvia
