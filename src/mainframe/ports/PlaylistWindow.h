#pragma once

// IPlaylistWindow: the playlist window attached to the main frame, as the
// read road, the play and the stop use it: the take status of a frame
// buffer cleared when a read starts, the last-read result the playlist's
// executor waits for, whether it is executing a line (its reads then leave
// the keyboard focus alone), whether it previews what is read, whether its
// executor thread runs (a stop then goes to the playlist), the stop command
// (ID_STOP) posted to it, the "StopPlayList" event that ends a read-next's
// wait for the scene on air, and the GPIs it cached while an automation
// client held the playlist lock.
//
// The playlist subsystem implements it and installs it as a service while
// its window is attached; without one no playlist is attached: nothing is
// cleared, no line executes, nothing previews, no stop is asked for.
//
// Implemented by: src/playlist/view/PlaylistWindowLink.h

#include <cstdint>

namespace orvia {

class IPlaylistWindow
{
public:
    // The playlist's stop command.

    virtual ~IPlaylistWindow() = default;

    virtual void ClearTakeStatus(int32_t frameBuffer) = 0;
    // 1 the read succeeded, 0 it failed; cleared (0) after a play request.
    virtual void SetLastReadResult(int32_t result) = 0;
    virtual bool IsExecutingLine() const = 0;
    virtual bool HasPreviewFlags() const = 0;
    virtual bool IsExecutorRunning() const = 0;
    virtual void PostCommand(uint32_t command) = 0;
    // The "StopPlayList" event is signalled: the playlist asked every wait
    // of its play to end.
    virtual bool IsStopSignalled() const = 0;
    // Whether the playlist's control window exists (its first view has
    // one), and the GPIs it cached while another id held the playlist lock
    // resolved there (its resolve message to that window): when the
    // playlist holds the lock it takes them, then leaves the lock queue.
    virtual bool HasControlWindow() const = 0;
    virtual void ResolveCachedGpis() = 0;
};

} // namespace orvia
