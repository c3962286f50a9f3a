#pragma once

// CMeshTextureLayers: the mesh primitives' part of the output's
// IObjectTextureLayers service: the render target of one texture layer of a
// Wavefront object, a 3D Studio object or a picture card (the layer's own
// frame-buffer object, which it owns and deletes with its record), into which
// the output draws a 3D template that the layer then shows. Surfaces count
// from 1 (the group at position surface - 1 and its material), layers from 0
// (the material record itself). A mesh's target is cleared before each
// drawing, so that what a template leaves transparent shows nothing of the
// frame before. Nodes of other primitives are handed to `next`.

#include "output/ports/ObjectTextureLayers.h"

namespace orvia {

class CMeshTextureLayers final : public IObjectTextureLayers
{
public:
    explicit CMeshTextureLayers(IObjectTextureLayers* next = nullptr) : m_next(next) {}

    std::unique_ptr<CFrameBufferObject>* GetLayerFboSlot(CNode& node, int32_t surface, int32_t layer) override;
    bool ClearsBeforeDrawing(const CNode& node) const override;

private:
    IObjectTextureLayers* m_next;   // not owned
};

} // namespace orvia
