#pragma once

// CNodeSurfaceMembers: what a node's automation object offers of the
// surfaces, textures and effects of the node's object: the surface names,
// a layer's texture file and the layers in use, a new texture for a layer
// (ApplyNodeTexture, which the surface proxy's TexturePath uses too), and
// the parameters of the object effects attached to the node's primitive.
//
// Plain functions over the node: the caller holds the node through its
// liveness token for the call (a node proxy reaches it so), and each
// function reads and changes the node and its primitive at once.
//
// Surfaces count from 1 (0 is the whole object); texture layers ("units")
// from 0, at most kMaxUnits of them.

#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>

class CNode;

namespace orvia::automation {

class CNodeSurfaceMembers
{
public:
    static constexpr int32_t kMaxUnits = 4;
    // SetEffectParam's answer when no effect of the node has the name.
    static constexpr int32_t kNoSuchEffect = 87;

    // Each surface name followed by "?": "All?Face?Bevels?Sides?" for 3D
    // characters and templates, "All?" and the named surfaces of a model or
    // plug-in object ("" without surfaces), "Face?" for images and media,
    // "No Valid Surfaces?" for everything else.
    static QString SurfaceNames(CNode& node);
    // The layer's texture file; "None" without one.
    static QString SurfaceTex(CNode& node, int32_t surface, int32_t unit);
    // The texture layers in use on the surface (0: the most over all
    // surfaces), at most kMaxUnits.
    static int32_t SurfaceUnits(CNode& node, int32_t surface);
    // Loads `path` as the texture of the surface's layer: an image or
    // movie file (".avi", ".mov") found in the message data's "IMAGES" or
    // "MOVIES" folder. Refused without a canvas view, for a node locked in
    // play-out mode, for a layer above an empty one or past the driver's
    // units, and for an image that cannot be read. False when refused.
    static bool ApplyNodeTexture(CNode& node, int32_t surface, int32_t unit, const QString& path);
    // The first effect of the node's primitive whose name matches without
    // regard to case takes the parameter: its result (views told when it
    // is 0 or more), kNoSuchEffect when none matches.
    static int32_t SetEffectParam(CNode& node, const QString& effect, const QString& parameter, const Variant& value);
    // The parameter of that effect; empty when none matches.
    static Variant GetEffectParam(CNode& node, const QString& effect, const QString& parameter);

    // Tells the views of the node's document (hint high << 16 | low), on the
    // user-interface thread and for the document's current scene only.
    static void UpdateViewsForNode(CNode& node, uint32_t low, uint32_t high);
};

} // namespace orvia::automation
