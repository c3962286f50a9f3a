#pragma once

// CAllHardware: one clip device as a clip drives it (the renderer board's
// decks, the clip server, the board's clip player, the audio player, the
// HD board's embedded audio, a plug-in's device). Each device is one object
// for the whole program, found by its display name (DeviceRegistry.h).
// Loading, cueing, playing and stopping are each back-end's own; the rest
// answer the neutral defaults a device without that feature gives, so
// that a back-end overrides only what its device does.
//
// Ports are the device's numbering (deck port number, 0 for single-port
// devices); frames are counts at the current video standard's rate.

#include "devices/ClipControl.h"
#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <string>

class CClipData;

namespace orvia::devices {

class CAllHardware : public IClipControl
{
public:
    static constexpr float kInitialFrameRate = 29.97f;

    ~CAllHardware() override = default;

    // The transport steps of the clip control panel (a deck's record of a
    // range, jog at a signed speed, winding, one-frame steps); a device
    // without them answers false.
    bool Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override
    {
        (void)port, (void)inPoint, (void)outPoint, (void)argument;
        return false;
    }
    bool Jog(int32_t port, int32_t speed) override
    {
        (void)port, (void)speed;
        return false;
    }
    bool FastFwd(int32_t port) override
    {
        (void)port;
        return false;
    }
    bool Rewind(int32_t port) override
    {
        (void)port;
        return false;
    }
    bool StepForward(int32_t port) override
    {
        (void)port;
        return false;
    }
    bool StepBack(int32_t port) override
    {
        (void)port;
        return false;
    }
    // Chooses a clip through the device's own dialog: the path it starts
    // from in, the chosen one out (emptied by a device that browses when
    // none was chosen); false when cancelled or not offered.
    bool Browse(QString& clipPath) override
    {
        (void)clipPath;
        return false;
    }
    // Opens the device's settings for the port (which it may change); true
    // when they ran to their end, false when it has none.
    bool Configure(int32_t& port) override
    {
        (void)port;
        return false;
    }

    // The clip-name prompt of the clip control panel.
    QString ClipTitle() const override { return QStringLiteral("A&VI File"); }
    int32_t ActiveBoard(int32_t port) override
    {
        (void)port;
        return 1;
    }
    // What the loaded clip holds: none by default. The trim-out asks the
    // device's own duration, so a device that knows durations gets it right
    // without overriding it (-1 without a clip).
    int32_t GetDuration() override { return 0; }
    int32_t GetTrimIn() override { return 0; }
    int32_t GetTrimOut() override { return GetDuration() - 1; }
    bool GetLoop() override { return false; }
    bool SetLoopIn(int32_t frame) override
    {
        (void)frame;
        return false;
    }
    int32_t GetBoardCount(int32_t port) override
    {
        (void)port;
        return 1;
    }
    bool SetActiveBoard(int32_t board) override
    {
        (void)board;
        return false;
    }
    bool CanBrowse() override { return false; }
    bool CanUseTimecodeFields() override { return true; }
    bool CanPlayToEnd() override { return true; }
    bool CanLoop() override { return false; }
    bool CanClear() override { return false; }
    bool CanConfigure() override { return false; }
    HRESULT AddToTimeline() override { return E_NOTIMPL; }
    HRESULT GetClipData(CClipData* clip) override
    {
        (void)clip;
        return E_NOTIMPL;
    }
    HRESULT SetClipData(const CClipData* clip) override
    {
        (void)clip;
        return E_NOTIMPL;
    }
    // ---- which device this is: each answers true only in its own kind ----
    // A deck port of the renderer boards.
    virtual bool IsZarn() const { return false; }
    // The video board's own clip player (the "Internal Clip Player").
    virtual bool IsBoardClipPlayer() const { return false; }
    // The HD output board's embedded audio (its numbered list lines).
    virtual bool IsEmbeddedAudio() const { return false; }
    // A device a plug-in serves.
    virtual bool IsPlugin() const { return false; }
    // A clip server, whose clips keep their own settings: the "AVI
    // Properties" dialog offers only the delays and the loop frame for it.
    virtual bool IsServer() const { return false; }
    // The delay the device's output runs behind its play, in milliseconds:
    // the player latency the "AVI Properties" dialog starts from when none
    // is stored.
    virtual int32_t GetDelay() const { return 0; }
    // The device number the device is set to (a plug-in's "Device").
    virtual int32_t GetDevice(int32_t port)
    {
        (void)port;
        return 0;
    }

    // 1 when the device holds the clip.
    virtual int32_t ClipExists(const std::string& clipName)
    {
        (void)clipName;
        return 1;
    }
    // The device's last error text; empty when it has none.
    virtual QString GetErrorText() const { return {}; }
    // A time limit in milliseconds, -1 for none.
    virtual bool Shutdown(int32_t timeLimitMs)
    {
        (void)timeLimitMs;
        return true;
    }
    virtual bool Initialize(int32_t timeLimitMs)
    {
        (void)timeLimitMs;
        return true;
    }
    // Clears what the port shows; true when it did.
    bool Clear(int32_t port) override
    {
        (void)port;
        return false;
    }
    // A disk recorder's channel and mode (its play list or single events),
    // set again from its settings: the mode switch's answer, 0 without one.
    virtual int32_t SelectChannelAndMode() { return 0; }
    // True while a disk recorder runs its play list (its mode 4).
    virtual bool IsMode4() { return false; }
    // Drops the device's connection so that its next call makes a new one;
    // false when there was none.
    virtual bool Disconnect() { return false; }
    // Makes the device's connection anew (a disk recorder: with its channel
    // and mode set); true when it has one.
    virtual bool Reconnect() { return false; }
    // A disk recorder told the frame its next play waits for (`frame` at
    // the canvas's rate; the first two arguments are unused); true when it
    // took it.
    virtual bool WaitForTimeCode(int32_t unusedA, int32_t unusedB, int32_t frame)
    {
        (void)unusedA;
        (void)unusedB;
        (void)frame;
        return false;
    }
    // The host a networked device talks to; empty without a connection.
    virtual std::string GetHostName() const { return {}; }
    // The device keeps its loaded clip between plays.
    virtual bool KeepsLoadedClip() const { return false; }
    virtual bool IsAudioDevice() const { return false; }
    virtual bool IsScrubbing() const { return false; }
    virtual bool IsPlaying() { return false; }
    // Audio devices only: the owner (a scene's playback number, -1 none)
    // whose clip the device holds, set by a load.
    virtual void SetCurrentOwner(int32_t owner) { (void)owner; }
    virtual bool IsCurrentOwner(int32_t owner) const
    {
        (void)owner;
        return false;
    }
    // ---- what the clip control panel asks of a device beyond IClipControl ----
    // The clip server's DDR, whose position the panel leaves alone while
    // another window has the focus.
    virtual bool IsClipServerDdr() const { return false; }
    // The port a device-list line names; -1 when it names none.
    virtual int32_t PortOfLabel(const QString& label) const
    {
        (void)label;
        return 0;
    }
    // The port's state (2: a connected deck port the panel lists).
    virtual int32_t PortState(int32_t port) const
    {
        (void)port;
        return 0;
    }
    // The line the panel lists for a port; empty when the device has none.
    virtual QString PortListText(int32_t port) const
    {
        (void)port;
        return {};
    }
    // The board clip player's playback graph and scrubbing.
    virtual void RebuildPlaybackGraph() {}
    virtual bool EnableScrubbing() { return false; }

    // Splits a port text into board and port; without such names both are
    // 99 and the answer 0.
    virtual int32_t SplitName(const QString& name, int32_t& board, int32_t& port) const;

    // Reads the current video standard's rate from the main frame when the
    // caller is its thread, and answers the stored rate rounded to whole
    // frames (29.97 gives 30, 59.94 gives 60).
    int32_t UpdateFrameRate();
    float GetFrameRate() const { return m_frameRate; }
    bool Is25Frames() const { return m_25Frames; }

protected:
    void StoreFrameRate(float framesPerSecond);

private:
    bool m_25Frames = false;
    float m_frameRate = kInitialFrameRate;
};

} // namespace orvia::devices
