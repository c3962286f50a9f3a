#pragma once

// CPluginObjectTextureLayers: the plug-in objects' part of the object
// texture layers the frame buffers draw 3D templates into: the render
// target slot of a surface's layer (surfaces from 1, layers from 0). Other
// nodes go on to the next part.

#include "output/ports/ObjectTextureLayers.h"

namespace orvia::plugins {

class CPluginObjectTextureLayers final : public IObjectTextureLayers
{
public:
    explicit CPluginObjectTextureLayers(IObjectTextureLayers* next = nullptr) : m_next(next) {}

    std::unique_ptr<CFrameBufferObject>* GetLayerFboSlot(CNode& node, int32_t surface, int32_t layer) override;
    bool ClearsBeforeDrawing(const CNode& node) const override;

private:
    IObjectTextureLayers* m_next; // not owned
};

} // namespace orvia::plugins
