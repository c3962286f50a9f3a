#pragma once

// The state of CGraphView (only views/keyframes includes this header).

#include "document/keyframes/GraphModel.h"
#include "gl/OffscreenGlTarget.h"
#include "views/PickHitBuffer.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <map>
#include <memory>

class CNode;

namespace orvia::timeline {
class CTimeSlider;
}

namespace orvia::keyframes {

class CVerticalAxisGrid;

struct GraphViewState
{
    GraphViewState();
    ~GraphViewState();

    // ---- selection (frames relative to the selected node's start) ----
    CNode* selectedNode = nullptr;
    int32_t selectedAttribute = -1;
    int32_t selectedKey = -1;
    int32_t handleKey = -1;
    HandleSide handleSide = HandleSide::None;
    int32_t nodeStart = 0;
    // Curve-pass index (from 1) to node id, rebuilt by every pass.
    std::map<int32_t, int32_t> pickMap;

    // ---- windows ----
    double valueMinimum = 0.0;
    double valueMaximum = 100.0;
    double gridStep = 10.0;
    double firstFrame = 0.0;
    double lastFrame = 90.0;
    int32_t verticalScale = 1;
    int32_t frameRate = 30;

    // ---- the frame's controls (not owned) ----
    CVerticalAxisGrid* axis = nullptr;
    timeline::CTimeSlider* slider = nullptr;

    // ---- drawing ----
    // The view's own context and frame (released with the state).
    COffscreenGlTarget target{"Keyframe graph", COffscreenGlTarget::Depth::None};
    views::CPickHitBuffer hits;
    QColor background{60, 60, 60};
    bool showGrid = true;
    bool firstDrawDone = false;
    QPoint contextPoint;
};

} // namespace orvia::keyframes
