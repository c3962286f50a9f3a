#pragma once

// CSceneFrame: the "Scene Graph" window's content (a child window of the
// main window's area): the scene graph tree of the canvas document.

#include "document/ports/DocumentFrame.h"

#include <QWidget>

class CTimelineDoc;

namespace orvia::scenes {

class CSceneView;

class CSceneFrame : public QWidget, public IDocumentFrame
{
public:
    explicit CSceneFrame(CTimelineDoc& document, QWidget* parent = nullptr);

    // The tree lists the current scene.
    void OnInitialUpdate();
    CSceneView& View() const { return *m_view; }

    // ---- orvia::IDocumentFrame ----
    bool IsSceneFrame() const override { return false; }

private:
    CSceneView* m_view;
};

} // namespace orvia::scenes
