#pragma once

// CClipServerDdrHardware: the clip device "Quelta DDR", the clip server's
// disk recorder. Clips on it are event numbers (the clip name read as a
// decimal number; a name that is not one loads event 0); frames go to the
// DDR as non-drop time-code texts at the canvas's rate.
//
// The connection is made by the first call that needs one and lives until
// Disconnect (the configuration dialog's OK or Test). With the DDR switched
// off in the clip server's settings there is none: every transport call
// fails and the error text says the DDR is not enabled.
//
// In playlist mode a stop is not sent: it waits for the next load (or the
// next go-to frame 0), which hands it to the DDR.

#include "devices/AllHardware.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvia::clipserver {
class CClipServerDdr;
}

namespace orvia::devices {

class CClipServerDdrHardware final : public CAllHardware
{
public:
    // The speed the DDR plays at (per cent).
    static constexpr int32_t kNormalSpeed = 100;

    CClipServerDdrHardware();
    ~CClipServerDdrHardware() override;
    CClipServerDdrHardware(const CClipServerDdrHardware&) = delete;
    CClipServerDdrHardware& operator=(const CClipServerDdrHardware&) = delete;

    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override;
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override;
    bool PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Stop(int32_t port) override;
    bool GoTo(int32_t port, int32_t frame) override;
    int32_t GetTimeCode(int32_t port) override;
    bool Connected(int32_t port) override;
    QString ClipTitle() const override;
    QString GetErrorText() const override;
    // Jog at a signed speed; the steps are jogs of 1 and -1.
    bool Jog(int32_t port, int32_t speed) override;
    bool FastFwd(int32_t port) override;
    bool Rewind(int32_t port) override;
    bool StepForward(int32_t port) override;
    bool StepBack(int32_t port) override;
    // Cues event 0, plays and stops it: the channel shows nothing; true.
    bool Clear(int32_t port) override;
    // The panel's "&Clear" blanks the channel.
    bool CanClear() override { return true; }
    int32_t GetDuration() override;
    bool IsClipServerDdr() const override { return true; }
    bool IsServer() const override { return true; }

    // Closes any connection and, with the DDR enabled, makes a new one and
    // sets its channel and mode; true when a connection object exists.
    bool Reconnect() override;
    // Sends the frame the DDR's next play waits for; true when it answered.
    bool WaitForTimeCode(int32_t unusedA, int32_t unusedB, int32_t frame) override;
    // The clip server's host while a connection exists; empty otherwise.
    std::string GetHostName() const override;
    // Closes the connection; false when there was none.
    bool Disconnect() override;
    // Sets the channel, then playlist or event mode as the settings say.
    int32_t SelectChannelAndMode() override;
    bool IsMode4() override;

    // "HH:MM:SS:FF" of a frame at `framesPerSecond` whole frames (non-drop,
    // hours not wrapped).
    static std::string TimeCodeText(int32_t frame, int32_t framesPerSecond);

private:
    bool EnsureConnection();

    std::unique_ptr<clipserver::CClipServerDdr> m_connection;
    bool m_stopPending = false;
    int32_t m_playlistModeActive = 0;
};

} // namespace orvia::devices
