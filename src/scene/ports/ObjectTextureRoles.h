#pragma once

// What the object-texture pass (CSceneGraph::GenerateObjectTextures) asks of
// primitives beyond the primitive base, in roles that the owning subsystems
// implement next to CPrimitive. The scene finds a role with a dynamic_cast;
// a primitive without it is treated as the role's comments say.
//
// Implemented by: the 3D characters, 3D objects and plug-in objects (IObjectTextureSurfaceRole,
// plugins/objects3d/Generic3DPrim.h); the 3D
// text templates (ITemplateObjectTextureRole: C3DTemplate)

#include <cstdint>

namespace orvia {

// A primitive whose surfaces show object textures: a 3D object (types 2, 3
// and 42), a 3D character (1), a 2D image (4) or a plug-in object (32).
// Surfaces count from 1, texture layers (channels) from 0. Without the role
// no source is rendered for the primitive (there is nowhere to put it).
class IObjectTextureSurfaceRole
{
public:
    virtual ~IObjectTextureSurfaceRole() = default;

    // The size of the texture rendered for the surface's layer: a 3D object
    // takes it from the material layer of the surface, a plug-in object from
    // its surface information. False when there is none (a missing material
    // layer): no target is made and nothing is rendered for that source.
    virtual bool GetObjectTextureSize(int32_t surface, int32_t layer, int32_t* width, int32_t* height) const = 0;
    // The surface's layer shows the texture from now on (a GL texture name
    // of the target the source was rendered into).
    virtual void ApplyObjectTexture(int32_t surface, int32_t layer, uint32_t texture) = 0;
    // The texture the surface's layer shows now; 0 when none.
    virtual uint32_t GetObjectTexture(int32_t surface, int32_t layer) const = 0;
    // A mesh material of the layer already holds a texture made for the
    // current frame (a source met again in the same pass leaves it alone).
    virtual bool HasCurrentObjectTexture(int32_t surface, int32_t layer) const
    {
        (void)surface;
        (void)layer;
        return false;
    }
};

// A 3D template (type 24) as the source of an object texture: it renders
// into a texture of its own, which it creates on demand.
class ITemplateObjectTextureRole
{
public:
    virtual ~ITemplateObjectTextureRole() = default;

    virtual bool HasObjectTexture() const = 0;
    virtual void CreateObjectTexture() = 0;
    // Draws the template's picture into its own texture through its scene's
    // output (made first when it has none) and answers the texture (a GL
    // texture name); 0 when nothing was drawn, and the scene then renders
    // the template into a pooled target as it renders any other source.
    virtual uint32_t RenderObjectTexture() { return 0; }
};

} // namespace orvia
