#pragma once

// CFbxImportViewHost: the canvas as the FBX import and the FBX scenes of
// messages reach it (orvia::IFbxImportHost): the scene of the active canvas
// view, its node creation with undo and selection, the document's parent
// links and notifications, the rate of the output that renders the scene,
// and the user's own log folder while the verbose log (the program's
// logging) is on. The options dialog answers with its defaults: no
// scaling, the preselected take, as it does unattended.
//
// User-interface thread only, like the view.

#include "models3d/ports/FbxImportHost.h"

namespace orvia {

class CFbxImportViewHost : public IFbxImportHost
{
public:
    CSceneGraph* GetTargetScene() override;
    CNode* CreateNode(CPrimitive* primitive, const std::string& name, int32_t start, int32_t end) override;
    bool LinkNodes(CNode* parent, CNode* child, CSceneGraph* scene) override;
    void UpdateAllViews(uint32_t hint, CNode* node) override;
    void ShowOptions(Options& options) override;
    std::string GetLogFolder() override;
    double GetCanvasRate(CSceneGraph* scene) override;
};

} // namespace orvia
