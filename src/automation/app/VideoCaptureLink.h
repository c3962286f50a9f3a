#pragma once

// CVideoCaptureLink: the video-capture commands of the renderer board as
// command texts on its controller's channels (IVideoCaptureBoard):
// capturing samples of incoming video, showing them, transferring a
// captured frame to an air channel, saving a frame as an image file. A link
// without a controller sends nothing and its results say so
// (kNoController).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvia::automation {

class IVideoCaptureBoard;

class CVideoCaptureLink
{
public:
    // Result codes of Transfer, SaveFrame and TransferToCanvas.
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kAirUnavailable = 1;
    static constexpr int32_t kCaptureUnavailable = 2;
    static constexpr int32_t kBusyBefore = 3;
    static constexpr int32_t kBusyAfter = 4;
    static constexpr int32_t kSameChannel = 5;
    static constexpr int32_t kNoController = 6;
    static constexpr int32_t kBadExtension = 7;
    static constexpr int32_t kImageNotBuilt = 8;
    static constexpr int32_t kImageNotWritten = 9;
    static constexpr int32_t kNoMainFrame = 10;
    static constexpr int32_t kNoCanvasView = 11;
    static constexpr int32_t kNoCurrentScene = 12;
    static constexpr int32_t kNoCaptureObject = 13;
    static constexpr int32_t kImageObjectFailed = 14;

    // Busy channels are polled this often, this many times, around a transfer.
    static constexpr int32_t kBusyPollMs = 100;
    static constexpr int32_t kBusyPolls = 51;

    // The canvas as TransferToCanvas checks it, in this order.
    struct CanvasState
    {
        bool mainFrame = false;
        bool canvasView = false;
        bool currentScene = false;
    };

    // `board` may be null (no controller); not owned. `sleep` is how a busy
    // wait sleeps between polls (empty: the calling thread sleeps).
    explicit CVideoCaptureLink(IVideoCaptureBoard* board, std::function<void(int32_t ms)> sleep = {})
        : m_board(board), m_sleep(std::move(sleep))
    {
    }

    void CaptureAllSamples(int32_t delay, int32_t captureChannel, int32_t captureSamples, int32_t displaySamples);
    void DisplaySample(int32_t sample, bool clean, int32_t captureChannel);
    void CaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples);
    int32_t Transfer(int32_t airChannel, int32_t captureChannel, const QByteArray& transferMessage);
    int32_t SaveFrame(int32_t captureChannel, const QString& path);
    void Blank(int32_t captureChannel);
    // The frame made the image of the canvas scene's object "Video Capture".
    int32_t TransferToCanvas(int32_t captureChannel, const CanvasState& canvas);
    void PreviewVideoDisplay(int32_t preview, bool on);
    void CleanMotionArtifacts(int32_t captureChannel);

private:
    void Send(int32_t channel, const QByteArray& command);
    // Waits while either channel is busy; false when one stayed busy.
    bool WaitWhileBusy(int32_t first, int32_t second);

    IVideoCaptureBoard* m_board;
    std::function<void(int32_t ms)> m_sleep;
};

} // namespace orvia::automation
