#pragma once

// IClipControl: the operations through which a clip drives its device (a
// renderer deck, the clip server's disk recorder, the board's clip player,
// the audio player, a plug-in's device): load, cue, play and stop a clip,
// the transport steps, the device's own clip dialog and settings, what the
// loaded clip holds, and which controls of the clip control panel apply to
// the device. CAllHardware (AllHardware.h) gives every operation a device
// may lack its neutral answer, so that a back-end overrides only what its
// device does.
//
// Ports are the device's numbering; frames are counts at the current video
// standard's rate. Clear takes kWholeDevice for every port at once.

#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <string>

class CClipData;

namespace orvia::devices {

class IClipControl
{
public:
    static constexpr int32_t kWholeDevice = -1;

    virtual ~IClipControl() = default;

    // `flags` are the clip's (video, audio, loop); the last three are the
    // clip's start offset and its key and audio delays.
    virtual bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
                      int32_t startOffset, int32_t keyDelay, int32_t audioDelay) = 0;
    // From and to -1, -1 play the loaded range; `playArgument` is passed on.
    virtual bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) = 0;
    virtual bool PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) = 0;
    virtual bool Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) = 0;
    virtual bool Stop(int32_t port) = 0;
    virtual bool Jog(int32_t port, int32_t speed) = 0;
    virtual bool FastFwd(int32_t port) = 0;
    virtual bool Rewind(int32_t port) = 0;
    virtual bool StepForward(int32_t port) = 0;
    virtual bool StepBack(int32_t port) = 0;
    // Cues the port to `frame`.
    virtual bool GoTo(int32_t port, int32_t frame) = 0;
    // The port's frame; -1 when the device has no time code.
    virtual int32_t GetTimeCode(int32_t port) = 0;
    virtual bool Connected(int32_t port) = 0;
    virtual bool Clear(int32_t port) = 0;
    // The clip chosen through the device's own dialog: the name it starts
    // from in, the chosen one out.
    virtual bool Browse(QString& clipPath) = 0;
    // The device's settings for a device number, which they may change.
    virtual bool Configure(int32_t& port) = 0;
    // The label of the clip control panel's clip-name field.
    virtual QString ClipTitle() const = 0;
    // What the loaded clip holds, in frames.
    virtual int32_t GetDuration() = 0;
    virtual int32_t GetTrimIn() = 0;
    virtual int32_t GetTrimOut() = 0;
    virtual bool GetLoop() = 0;
    virtual bool SetLoopIn(int32_t frame) = 0;
    virtual int32_t GetBoardCount(int32_t port) = 0;
    virtual int32_t ActiveBoard(int32_t port) = 0;
    virtual bool SetActiveBoard(int32_t board) = 0;
    // Which controls of the clip control panel the device enables.
    virtual bool CanBrowse() = 0;
    virtual bool CanUseTimecodeFields() = 0;
    virtual bool CanPlayToEnd() = 0;
    virtual bool CanLoop() = 0;
    virtual bool CanClear() = 0;
    virtual bool CanConfigure() = 0;
    virtual HRESULT AddToTimeline() = 0;
    // Fills `clip` with the device's current clip, or applies it.
    virtual HRESULT GetClipData(CClipData* clip) = 0;
    virtual HRESULT SetClipData(const CClipData* clip) = 0;
};

} // namespace orvia::devices
