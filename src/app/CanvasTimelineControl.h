#pragma once

// CCanvasTimelineControl: what the ITV event and SD mix objects ask of the
// canvas (orvia::ITimelineControlHost), looked up at each call: whether the
// canvas view's current frame buffer plays, the frame rate of the current
// video standard (the main frame's), the scene the view shows, and the
// view's two display options an SD mix carries. Without a canvas view (a
// headless program) the document's current frame buffer and scene answer,
// and the display options have no view to go to.

#include "scene/ports/TimelineControlHost.h"

class COrviaApp;

namespace orvia {

class CCanvasTimelineControl final : public ITimelineControlHost
{
public:
    explicit CCanvasTimelineControl(COrviaApp& app) : m_app(app) {}

    bool IsFrameBufferPlaying() const override;
    double GetFramesPerSecond() const override;
    CSceneGraph* GetShownScene() const override;
    void SetMixDisplayOptions(bool first, bool second) override;

private:
    COrviaApp& m_app;
};

} // namespace orvia
