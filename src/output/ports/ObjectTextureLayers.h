#pragma once

// IObjectTextureLayers: the texture layers of the primitives that carry
// them (3D characters, 3D objects and their group materials, plug-in
// objects), as the frame buffer draws a 3D template into one layer of an
// object's texture: the frame-buffer-object slot of layer `layer` of
// surface `surface` of the node's primitive (the layer record owns what
// the slot holds), and whether the primitive asks for the target to be
// cleared before it is drawn. The subsystems of those primitives implement
// it and install it as a service; without it no node has such layers.
//
// Implemented by: the 3D characters (templates3d/characters/CharacterTextureLayers.h,
// which hands other nodes on), the meshes (models3d/primitive/MeshTextureLayers.h);
// the plug-in objects (plugins/objects3d/PluginObjectTextureLayers.h, installed in front)

#include <cstdint>
#include <memory>

class CNode;

namespace orvia {

class CFrameBufferObject;

class IObjectTextureLayers
{
public:
    virtual ~IObjectTextureLayers() = default;
    // The slot, or null when the node's primitive has no such layer.
    virtual std::unique_ptr<CFrameBufferObject>* GetLayerFboSlot(CNode& node, int32_t surface, int32_t layer) = 0;
    virtual bool ClearsBeforeDrawing(const CNode& node) const = 0;
};

} // namespace orvia
