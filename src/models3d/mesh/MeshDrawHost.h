#pragma once

// IMeshDrawHost: what a mesh's draw asks of the primitive that owns it and
// of that primitive's scene and frame buffer. The mesh primitive answers it.

#include <cstdint>

namespace orvia {

class IMeshDrawHost
{
public:
    // The scene output mode in which meshes mask themselves with the stencil.
    static constexpr int32_t kStencilOutputMode = 1;

    virtual ~IMeshDrawHost() = default;

    // Applies the node's transformation to the model-view matrix.
    virtual void ApplyTransform() = 0;
    // Applies the scene's blend function (nothing outside a scene graph).
    virtual void ApplySceneBlend() = 0;
    // The output mode of the primitive's scene.
    virtual int32_t OutputMode() const = 0;
    // Whether the frame buffer draws depth-sorted meshes for the current
    // scene (true without a frame buffer).
    virtual bool SceneRenderFlag() const = 0;
    // The frame buffer's stencil-mask flag.
    virtual bool StencilMaskFlag() const = 0;
    // Whether the editor shows this node's pivot: its frame buffer is the
    // current one and the node is a timeline node of the current scene.
    virtual bool ShowsPivotOf() const = 0;
    // The node's pivot centre (XCenter, YCenter, ZCenter) in the state.
    virtual void PivotCentre(float centre[3]) const = 0;
    // Whether the mesh draws its textures (the primitive's texturing flag,
    // cleared while an effect draws it through its own program).
    virtual bool DrawsTextures() const { return true; }
};

} // namespace orvia
