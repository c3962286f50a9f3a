#pragma once

// CAllScenesFrame: the "Scene Tree" window's content (a child window of the
// main window's area): the tree of every scene on the current frame
// buffer. As the frame of the scenes, it stays open in play-out mode.

#include "document/ports/DocumentFrame.h"

#include <QWidget>

class CTimelineDoc;

namespace orvia::scenes {

class CAllScenesView;

class CAllScenesFrame : public QWidget, public IDocumentFrame
{
public:
    explicit CAllScenesFrame(CTimelineDoc& document, QWidget* parent = nullptr);

    void OnInitialUpdate();
    CAllScenesView& View() const { return *m_view; }

    // ---- orvia::IDocumentFrame ----
    bool IsSceneFrame() const override { return true; }

private:
    CAllScenesView* m_view;
};

} // namespace orvia::scenes
