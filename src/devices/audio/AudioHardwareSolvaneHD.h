#pragma once

// CAudioHardwareSolvaneHD: the clip device "1-SolvaneHD Embedded Audio ",
// the sound the HD output board plays beside its pictures. It keeps the
// audio device's file dialog, clip check and prompt, but loads, plays and
// stops through the HD board's driver (CFrameBufferSolvaneHD) instead of
// the sound output. The clip control panel lists one line per HD output,
// numbered from 1 ("2-SolvaneHD Embedded Audio " is the second); a port
// numbers the HD output the same way, port 0 and 1 being the first.
//
// The board is looked up at each call among the canvas document's frame
// buffers (an HD output made or removed since is found or missed); no
// board: the call answers false.

#include "devices/audio/AudioPlaybackDevice.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace orvia {
class CFrameBufferSolvaneHD;
}

namespace orvia::devices {

class CAudioHardwareSolvaneHD final : public CAudioHardware
{
public:
    // The `index`-th HD-board output (0 the first), or null.
    using BoardFinder = std::function<CFrameBufferSolvaneHD*(int32_t index)>;

    CAudioHardwareSolvaneHD(SinkMaker makeSink, BoardFinder findBoard);

    // The HD-board outputs of the canvas document, in frame-buffer order.
    static CFrameBufferSolvaneHD* FindCanvasHdBoard(int32_t index);

    bool Load(int32_t port, const std::string& clipName, int32_t flags, int32_t inPoint, int32_t outPoint,
              int32_t startOffset, int32_t keyDelay, int32_t audioDelay) override;
    bool Play(int32_t port, int32_t fromFrame, int32_t toFrame, int32_t playArgument, bool loop) override;
    bool Stop(int32_t port) override;
    // The board's audio is there whenever the device is.
    bool Connected(int32_t port) override;
    bool IsPlaying() override { return m_playing.load(); }
    bool IsEmbeddedAudio() const override { return true; }
    // The number a list line starts with ("2-SolvaneHD ..." gives 2); -1
    // when it starts with none.
    int32_t PortOfLabel(const QString& label) const override;

private:
    CFrameBufferSolvaneHD* BoardOfPort(int32_t port) const;

    BoardFinder m_findBoard;
    std::atomic<bool> m_playing{false};
};

} // namespace orvia::devices
