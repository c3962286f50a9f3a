#pragma once

// IDocumentFrame: the frame window a view of the canvas document sits in
// (the canvas frame, the timeline frame with its bar, the scene frame of the
// all-scenes view). The document asks it when a frame is to close and hands
// it out as the timeline's frame.
//
// Implemented by: the canvas frame (CChildFrame), the timeline frame
// (orvia::timeline::CTimelineFrame) and the scene frame (src/views/scenes/SceneFrame.h)

namespace orvia {

class IDocumentFrame
{
public:
    virtual ~IDocumentFrame() = default;

    // The frame of the all-scenes view: it stays open while the main frame
    // is in play-out mode.
    virtual bool IsSceneFrame() const = 0;
};

} // namespace orvia
