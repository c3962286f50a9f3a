#pragma once

// CColladaCanvasHost: the COLLADA import's canvas (orvia::IColladaCanvas)
// over a canvas view: its current scene, its node creation and its
// document. ImportColladaScene runs one import into the active canvas view.

#include "models3d/ports/ColladaCanvas.h"

class CMfcglView;

namespace orvia {

class CColladaCanvasHost final : public IColladaCanvas
{
public:
    explicit CColladaCanvasHost(CMfcglView& view) : m_view(view) {}

    CSceneGraph* GetCurrentScene() override;
    CNode* CreateNode(std::unique_ptr<CPrimitive> primitive, const QString& name) override;
    void RecordNodeAdded(CNode* node) override;
    void CameraReplaced(CNode* node) override;

private:
    CMfcglView& m_view;
};

// Imports the file into the active canvas view's scene: the missing-image
// list is emptied first and shown afterwards when images were missed.
// False when no canvas view is open or the file could not be read.
bool ImportColladaScene(const QString& path);

} // namespace orvia
