#pragma once

// IClipDevices: the clip devices (clip players, the clip server's DDR, the
// audio player, plug-in devices) as a clip primitive drives them. Every
// call names its clip by its description (CClipData: device name, port,
// clip name, in and out points, flags); the device layer finds the device
// by the device name. Calls may block while a device answers, so they come
// from the thread that plays or edits the clip, never under a scene lock.
//
// Without the service there is no device: every call fails (false, or the
// stated neutral answer), which is what a clip of a missing device does.
//
// Implemented by: the clip devices (src/devices/ClipDevicePlays.h)

#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <string>

class CClipData;

namespace orvia {

class IClipDevices
{
public:
    virtual ~IClipDevices() = default;

    // Loads the clip and moves to its in point.
    virtual bool Cue(const CClipData& clip) = 0;
    // Loads the clip and moves to `offset` frames after its in point.
    virtual bool CueAt(const CClipData& clip, int32_t offset) = 0;
    // Plays from `frame` (a timeline frame for the board's clip player,
    // else frames from the clip's start).
    virtual bool Play(const CClipData& clip, int32_t frame) = 0;
    // Plays the clip as the timeline reaches `frame`.
    virtual bool PlayAt(const CClipData& clip, int32_t frame) = 0;
    // Plays `count` frames from `inPoint` (-1: the clip's own in point; a
    // count of 0: to its out point).
    virtual bool PlayFrom(const CClipData& clip, int32_t inPoint, int32_t count) = 0;
    virtual bool Stop(const CClipData& clip) = 0;
    // Rebuilds the device's playback graph for the clip and waits until it
    // is done. Only the board's clip player has such a graph: the other
    // devices keep this answer (nothing rebuilt).
    virtual bool RebuildFilterGraph(const CClipData& clip)
    {
        (void)clip;
        return false;
    }
    // The device's player channel for the clip (1 for one-channel devices).
    virtual int32_t GetChannel(const CClipData& clip) = 0;
    virtual bool IsPortOnline(const CClipData& clip) = 0;
    // Only the board's clip player answers: it still plays a clip.
    virtual bool IsPlayerBusy(const CClipData& clip) = 0;
    // The port answers and the device holds the clip.
    virtual bool IsClipPresent(const CClipData& clip) = 0;
    // The device's last error text; empty when it has none.
    virtual QString GetLastError(const std::string& deviceName) = 0;
    // The title of the plug-in that is the internal clip player (the
    // board's own player run in software); empty when there is none.
    virtual QString GetInternalPlayerTitle() { return {}; }
    // Moves a board clip to the internal clip player (E_NOINTERFACE without
    // the internal player's plug-in).
    virtual HRESULT LoadInternalPlayer(const CClipData& clip) = 0;
    // The internal player channel already holds this clip (same clip name
    // and loop flag), as the main frame keeps its player channels.
    virtual bool IsInPlayerChannel(const CClipData& clip, int32_t channel) = 0;

    // The clip server ("Quelta DDR").
    // It plays a clip now.
    virtual bool IsServerPlaying() = 0;
    // Prepares the server before a play: the call for an online port 0, or
    // the one for an offline port.
    virtual void PrepareServer() = 0;
    // Tells the server the in point of the clip it is to play.
    virtual void SetServerInPoint(int32_t inPoint) = 0;
};

} // namespace orvia
