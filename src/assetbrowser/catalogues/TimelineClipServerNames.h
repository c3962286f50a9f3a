#pragma once

// CTimelineClipServerNames: what the timeline's clip bars ask of the clip
// servers. A clip's name names a clip on the clip server when the server's
// DDR is switched on in its settings and the name is an event number, the
// form the DDR cues (1 to 9 digits); the shortest cut list a clip server
// plays is the clip player's minimum cut-list length.

#include "views/ports/TimelineClipServers.h"

namespace orvia::assetbrowser {

class CTimelineClipServerNames final : public views::ITimelineClipServers
{
public:
    bool IsClipServerName(const QString& clipName) const override;
    int32_t MinimumCutListLength() const override;
};

} // namespace orvia::assetbrowser
