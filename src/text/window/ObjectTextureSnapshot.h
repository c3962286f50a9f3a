#pragma once

// Whether a text window is being drawn as an object snapshot: its scene's
// object-texture pass (CSceneGraph::GenerateObjectTextures) renders the
// window's node alone into a target of the window's size, whose texture
// another object shows (a text window's effect image). Such a draw fills
// the target and leaves the window's place on the canvas as it is.

#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"

namespace orvia::textwindow {

inline bool IsObjectTextureSnapshot(const CPrimitive& window)
{
    const CSceneGraph* scene = window.GetSceneGraph();
    const CNode* node = window.GetOwnerNode();
    return scene && node && scene->IsGeneratingObjectTextures() && scene->GetCaptureNode() == node;
}

} // namespace orvia::textwindow
