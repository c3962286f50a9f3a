#pragma once

// IColladaCanvas: what the COLLADA import asks of the canvas it imports
// into: the scene it adds to, new nodes made as the canvas makes inserted
// ones, and the document told of what changed.
//
// Implemented by: the application over the active canvas view
// (src/app/ColladaCanvasHost.h)

#include <QString>

#include <memory>

class CNode;
class CPrimitive;
class CSceneGraph;

namespace orvia {

class IColladaCanvas
{
public:
    virtual ~IColladaCanvas() = default;

    // The scene the import adds to; null when there is none.
    virtual CSceneGraph* GetCurrentScene() = 0;
    // A new node for the primitive (taken over), named, keyed at frame 0 like
    // an inserted object and added at the scene's top level; null (the
    // primitive deleted) when it cannot be made or added.
    virtual CNode* CreateNode(std::unique_ptr<CPrimitive> primitive, const QString& name) = 0;
    // A node the import added to the scene by itself (a light in a free
    // slot) joins the undo history.
    virtual void RecordNodeAdded(CNode* node) = 0;
    // The camera node's primitive was replaced by an imported camera.
    virtual void CameraReplaced(CNode* node) = 0;
};

} // namespace orvia
