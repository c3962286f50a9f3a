#pragma once

// IFbxImportHost: what the FBX import and the FBX scenes of messages ask of
// the canvas above them: the scene the active canvas view shows, the view's
// node creation (undo and selection), the document's parent links and
// change notifications, and the "FBX Import Options" dialog.
//
// Implemented by: the application (src/app/FbxImportViewHost.h), over the
// active canvas view and its document.

#include <cstdint>
#include <string>
#include <vector>

class CNode;
class CPrimitive;
class CSceneGraph;

namespace orvia {

class IFbxImportHost
{
public:
    // What the options dialog offers and what the operator chose.
    struct Options
    {
        // Both 0 hide the rate part (only the take is chosen).
        double fbxRate = 0.0;
        double canvasRate = 0.0;
        std::vector<std::string> takes;
        // Answers.
        bool scaleToCanvasRate = false;
        std::string activateOnPlayTake = "Default";
    };

    virtual ~IFbxImportHost() = default;

    // The scene of the active canvas view; null without a view, a scene or
    // a document that owns it.
    virtual CSceneGraph* GetTargetScene() = 0;
    // A node for the primitive (the node owns it), named, linked at the top
    // of the target scene, recorded for undo and selected; -1 frames keep
    // the defaults. Null when it cannot be made (the primitive is deleted).
    virtual CNode* CreateNode(CPrimitive* primitive, const std::string& name, int32_t start, int32_t end) = 0;
    // Makes the child a child of the parent, the views told.
    virtual bool LinkNodes(CNode* parent, CNode* child, CSceneGraph* scene) = 0;
    // The document's change notification (hint numbers of the canvas).
    virtual void UpdateAllViews(uint32_t hint, CNode* node) = 0;
    // Shows the options dialog; fills the answers. Unattended, the
    // defaults stand (no scaling, the preselected take).
    virtual void ShowOptions(Options& options) = 0;
    // The user's own folder for the import's log file while the verbose
    // switch is on; empty when it is off.
    virtual std::string GetLogFolder() = 0;
    // The frame rate of the output that renders the scene, 0 without one.
    virtual double GetCanvasRate(CSceneGraph* scene) = 0;
};

} // namespace orvia
