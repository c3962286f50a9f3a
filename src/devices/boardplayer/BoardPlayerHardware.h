#pragma once

// CBoardPlayerHardware: the clip device "Matrox", the video board's own
// clip player ("Internal Clip Player" in its messages). This system never
// connects to a player: the device keeps the player's interface object,
// offers the player's control panel (the program the setting "Clip Player
// Control Panel" names), a file picker for clips, a file check and an
// error text, and answers every deck command with failure.

#include "devices/AllHardware.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvia::devices {

class CBoardPlayerInterface;

class CBoardPlayerHardware final : public CAllHardware
{
public:
    // The pause between the steps of a clear of every port.
    static constexpr int32_t kClearStepMs = 500;
    // The shortest clip the player's cut list plays: a clip must be longer.
    static constexpr int32_t kMinimumCutListFrames = 15;
    // The buffer an error text is read into.
    static constexpr size_t kErrorTextBytes = 260;

    CBoardPlayerHardware();
    ~CBoardPlayerHardware() override;
    CBoardPlayerHardware(const CBoardPlayerHardware&) = delete;
    CBoardPlayerHardware& operator=(const CBoardPlayerHardware&) = delete;

    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override;
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override;
    // Prepare nothing and answer true: the player needs no pre-roll, and
    // its recordings are the recorder's ("Clip Recorder").
    bool PreRoll(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Record(int32_t port, int32_t inPoint, int32_t outPoint, int32_t argument) override;
    bool Stop(int32_t port) override;
    bool GoTo(int32_t port, int32_t frame) override;
    int32_t GetTimeCode(int32_t port) override;
    bool Connected(int32_t port) override;
    int32_t ActiveBoard(int32_t port) override;
    // 1 when the file exists; otherwise the player's error says it does not.
    int32_t ClipExists(const std::string& clipName) override;
    QString GetErrorText() const override;
    bool Shutdown(int32_t timeLimitMs) override;
    bool Initialize(int32_t timeLimitMs) override;
    // A port of 0 or more: that board (fails, no board is active); a
    // negative port: an empty clip loaded, played and stopped, a pause
    // between the steps; true.
    bool Clear(int32_t port) override;
    // The open-file dialog for AVI and WAV files (devices/ports/ClipFileChooser.h).
    bool Browse(QString& clipPath) override;
    // Runs the player's control panel and waits for it to end.
    bool Configure(int32_t& port) override;
    bool IsBoardClipPlayer() const override { return true; }
    // The panel's "&Browse", "&Loop" (the player's loop frame) and "&Clear".
    bool CanBrowse() override { return true; }
    bool CanLoop() override { return true; }
    bool CanClear() override { return true; }
    // The player keeps a loaded clip between plays; it counts the boards
    // it found (none: this system connects to none).
    bool KeepsLoadedClip() const override { return true; }
    int32_t GetBoardCount(int32_t port) override
    {
        (void)port;
        return 0;
    }

    // The error text into `buffer` of `size` bytes, cut to size - 1 and
    // terminated; 1 when the text is not empty, else 0.
    int32_t GetLastErrorText(char* buffer, size_t size) const;

private:
    std::unique_ptr<CBoardPlayerInterface> m_interface;
    bool m_connected = false;
};

} // namespace orvia::devices
