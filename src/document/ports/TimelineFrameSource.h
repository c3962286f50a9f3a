#pragma once

// ITimelineView: the timeline view of the canvas document (its tracks and
// keys). The document finds it among its views (the first view that is one)
// to hand out the frame it sits in, the timeline frame with its bar.
//
// Implemented by: the timeline view (orvia::timeline::CTimelineView)

#include "document/ports/DocumentView.h"

namespace orvia {

class ITimelineView : public IDocumentView
{
public:
    // The timeline frame (null while the view sits in none).
    IDocumentFrame* GetTimelineFrame() const { return GetParentFrame(); }
};

} // namespace orvia
