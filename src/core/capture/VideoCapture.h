#pragma once

// CVideoCapture: the video capture commands of the older SD boards as
// backslash command strings sent to a board channel through the board's
// controller (orvia::ISdBoardController): capturing samples of live input,
// showing them, cleaning motion artefacts, blanking, transferring a captured
// picture to an air channel, saving it as an image file and placing it on
// the canvas as the 2D image of the node "Video Capture".
//
// Without a controller every command sends nothing and the coded operations
// answer kNoBoard (or the code of an earlier check). Waits for busy channels
// are bounded: 51 sleeps of 100 ms. Runs on the calling automation thread.
//
// SaveFrame writes only the four image kinds by their extension (bmp, jpg,
// tif, tga, any case): the file's format is set from that checked extension,
// the picture is encoded in memory and the file is written here, so the
// client's path never chooses an image coder (no "msl:" or "|command"
// prefix reaches the image library) and holds any length.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvia {

class ICaptureCanvas;
class ISdBoardController;

class CVideoCapture
{
public:
    // Result codes of Transfer, SaveFrame and TransferToCanvas.
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kAirUnusable = 1;
    static constexpr int32_t kCaptureUnusable = 2;
    static constexpr int32_t kChannelsBusy = 3;
    static constexpr int32_t kAirBusyAfterCopy = 4;
    static constexpr int32_t kSameChannel = 5;
    static constexpr int32_t kNoBoard = 6;
    static constexpr int32_t kBadExtension = 7;
    static constexpr int32_t kPixelsRefused = 8;
    static constexpr int32_t kFileNotWritten = 9;
    static constexpr int32_t kNoMainFrame = 10;
    static constexpr int32_t kNoCanvasView = 11;
    static constexpr int32_t kNoScene = 12;
    static constexpr int32_t kNodeWithoutObject = 13;
    static constexpr int32_t kImageNotLoaded = 14;

    static constexpr int32_t kBusyPollMs = 100;
    static constexpr int32_t kBusySleeps = 51;
    // Samples Display shows.
    static constexpr int32_t kFirstShownSample = 1;
    static constexpr int32_t kLastShownSample = 8;
    static constexpr const char* kCaptureNodeName = "Video Capture";

    // `board` may be null (no board); not owned. `sleep` is how a busy wait
    // sleeps (empty: the calling thread sleeps).
    explicit CVideoCapture(ISdBoardController* board = nullptr, std::function<void(int32_t ms)> sleep = {});

    ISdBoardController* Board() const { return m_board; }
    void SetBoard(ISdBoardController* board) { m_board = board; }

    void CaptureAllSamples(int32_t delay, int32_t captureChannel, int32_t captureSamples, int32_t displaySamples);
    void CaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples);
    void VideoCaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples);
    void DisplaySample(int32_t sample, bool clean, int32_t captureChannel);
    void VideoCaptureDisplay(int32_t display, bool clean, int32_t captureChannel);
    // DisplaySample for samples 1 to 8 only.
    void Display(int32_t selection, bool clean, int32_t captureChannel);
    void DisplayAllSamples(bool clean, int32_t captureChannel);
    void CapturePreviewVideoDisplayOn(int32_t preview);
    void CapturePreviewVideoDisplayOff(int32_t preview);
    void CaptureCleanMotionArtifacts(int32_t captureChannel);
    void Blank(int32_t captureChannel);

    int32_t Transfer(int32_t airChannel, int32_t captureChannel, const QByteArray& transferMessage);
    int32_t SaveFrame(int32_t captureChannel, const QString& path);
    // `canvas` may be null (no main frame).
    int32_t TransferToCanvas(int32_t captureChannel, ICaptureCanvas* canvas);

private:
    void Send(int32_t channel, const QByteArray& command);
    // Sleeps while either channel is busy; false when they stayed busy.
    bool WaitWhileBusy(int32_t first, int32_t second);
    // The reduced picture of the channel (710 pixels a line, line count - 5
    // lines); false when the channel has no such lines.
    bool ReadPicture(int32_t channel, std::vector<uint8_t>* pixels, int32_t* lines);

    ISdBoardController* m_board;
    std::function<void(int32_t ms)> m_sleep;
};

} // namespace orvia
