#pragma once

// ITimelineClipServers: what a clip bar of the timeline needs of the clip
// servers: whether a clip name names a clip on a clip server, and the
// shortest cut list a clip server plays. A service of the clip servers;
// without one no name is a clip-server name.
//
// Implemented by: assetbrowser/catalogues/TimelineClipServerNames.h

#include <QString>

#include <cstdint>

namespace orvia::views {

class ITimelineClipServers
{
public:
    virtual ~ITimelineClipServers() = default;
    virtual bool IsClipServerName(const QString& clipName) const = 0;
    // The minimum length in frames of a clip-server cut list.
    virtual int32_t MinimumCutListLength() const = 0;
};

} // namespace orvia::views
