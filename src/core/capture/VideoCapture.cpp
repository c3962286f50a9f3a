#include "core/capture/VideoCapture.h"

#include "core/capture/CapturedFrameFile.h"
#include "core/ports/CaptureCanvas.h"
#include "core/ports/SdBoardController.h"

#include <QFileInfo>

#include <chrono>
#include <thread>
#include <vector>

namespace orvia {

namespace {

QByteArray Command(const char* format, int32_t a)
{
    return QString::asprintf(format, a).toLatin1();
}

} // namespace

CVideoCapture::CVideoCapture(ISdBoardController* board, std::function<void(int32_t ms)> sleep)
    : m_board(board), m_sleep(std::move(sleep))
{
}

void CVideoCapture::Send(int32_t channel, const QByteArray& command)
{
    if (m_board)
        m_board->Send(command, channel);
}

bool CVideoCapture::WaitWhileBusy(int32_t first, int32_t second)
{
    for (int32_t sleeps = 0; m_board->IsBusy(first) || m_board->IsBusy(second); ++sleeps) {
        if (sleeps == kBusySleeps)
            return false;
        if (m_sleep)
            m_sleep(kBusyPollMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kBusyPollMs));
    }
    return true;
}

void CVideoCapture::CaptureAllSamples(int32_t delay, int32_t captureChannel, int32_t captureSamples,
                                      int32_t displaySamples)
{
    if (!m_board)
        return;
    Send(captureChannel,
         QString::asprintf("\\VZ\\S\\%d\\%d\\%d\\\\", captureSamples + 1, delay, displaySamples).toLatin1());
    Send(captureChannel, QByteArrayLiteral("\\VZ\\B\\0\\\\"));
}

void CVideoCapture::CaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples)
{
    if (!m_board)
        return;
    Send(captureChannel, Command("\\VZ\\S\\1\\0\\%d\\\\", displaySamples));
    Send(captureChannel, Command("\\VZ\\B\\%d\\\\", sample));
}

void CVideoCapture::VideoCaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples)
{
    CaptureSample(sample, captureChannel, displaySamples);
}

void CVideoCapture::DisplaySample(int32_t sample, bool clean, int32_t captureChannel)
{
    Send(captureChannel, Command(clean ? "\\VZ\\F\\%d\\1\\\\" : "\\VZ\\F\\%d\\\\", sample));
}

void CVideoCapture::VideoCaptureDisplay(int32_t display, bool clean, int32_t captureChannel)
{
    DisplaySample(display, clean, captureChannel);
}

void CVideoCapture::Display(int32_t selection, bool clean, int32_t captureChannel)
{
    if (selection >= kFirstShownSample && selection <= kLastShownSample)
        DisplaySample(selection, clean, captureChannel);
}

void CVideoCapture::DisplayAllSamples(bool clean, int32_t captureChannel)
{
    DisplaySample(0, clean, captureChannel);
}

void CVideoCapture::CapturePreviewVideoDisplayOn(int32_t preview)
{
    Send(preview, QByteArrayLiteral("\\VD\\1\\\\"));
}

void CVideoCapture::CapturePreviewVideoDisplayOff(int32_t preview)
{
    Send(preview, QByteArrayLiteral("\\VD\\0\\\\"));
}

void CVideoCapture::CaptureCleanMotionArtifacts(int32_t captureChannel)
{
    Send(captureChannel, QByteArrayLiteral("\\VN\\\\"));
}

void CVideoCapture::Blank(int32_t captureChannel)
{
    Send(captureChannel, QByteArrayLiteral("\\PB\\\\"));
}

int32_t CVideoCapture::Transfer(int32_t airChannel, int32_t captureChannel, const QByteArray& transferMessage)
{
    if (!m_board)
        return kNoBoard;
    if (m_board->CheckChannel(airChannel) != ISdBoardController::kChannelUsable)
        return kAirUnusable;
    if (m_board->CheckChannel(captureChannel) != ISdBoardController::kChannelUsable)
        return kCaptureUnusable;
    if (airChannel == captureChannel)
        return kSameChannel;
    const QByteArray copy = Command("\\VC\\%d\\D\\N\\0\\\\", captureChannel);
    if (!WaitWhileBusy(captureChannel, airChannel))
        return kChannelsBusy;
    Send(airChannel, copy);
    if (!WaitWhileBusy(airChannel, airChannel))
        return kAirBusyAfterCopy;
    Send(airChannel, transferMessage);
    return kDone;
}

bool CVideoCapture::ReadPicture(int32_t channel, std::vector<uint8_t>* pixels, int32_t* lines)
{
    *lines = m_board->LineCount(channel) - ISdBoardController::kReducedLinesLeftOut;
    if (*lines <= 0)
        return false;
    m_board->ReadFrame(pixels, channel, false);
    const std::size_t needed = static_cast<std::size_t>(*lines) * ISdBoardController::kReducedLineWidth
                               * ISdBoardController::kBytesPerPixel;
    // A read that delivered less leaves the rest of the picture black.
    pixels->resize(needed, 0);
    return true;
}

int32_t CVideoCapture::SaveFrame(int32_t captureChannel, const QString& path)
{
    if (!m_board)
        return kNoBoard;
    if (!IsCapturedFrameExtension(QFileInfo(path).suffix().toLower()))
        return kBadExtension;
    std::vector<uint8_t> pixels;
    int32_t lines = 0;
    if (!ReadPicture(captureChannel, &pixels, &lines))
        return kPixelsRefused;
    CapturedFrameImage frame;
    frame.pixels = pixels.data();
    frame.width = ISdBoardController::kReducedLineWidth;
    frame.height = lines;
    switch (WriteCapturedFrame(path, frame)) {
    case CapturedFrameWrite::Done: return kDone;
    case CapturedFrameWrite::BadExtension: return kBadExtension;
    case CapturedFrameWrite::PixelsRefused: return kPixelsRefused;
    case CapturedFrameWrite::FileNotWritten: break;
    }
    return kFileNotWritten;
}

int32_t CVideoCapture::TransferToCanvas(int32_t captureChannel, ICaptureCanvas* canvas)
{
    if (!canvas || !canvas->HasMainFrame())
        return kNoMainFrame;
    if (!canvas->HasActiveView())
        return kNoCanvasView;
    if (!canvas->HasCurrentScene())
        return kNoScene;
    if (!m_board)
        return kNoBoard;
    const QString name = QString::fromLatin1(kCaptureNodeName);
    const ICaptureCanvas::NodeContent content = canvas->FindNode(name);
    if (content == ICaptureCanvas::NodeContent::NoObject)
        return kNodeWithoutObject;
    std::vector<uint8_t> pixels;
    int32_t lines = 0;
    if (!ReadPicture(captureChannel, &pixels, &lines))
        return kImageNotLoaded;
    const QSize size = canvas->CanvasSize();
    CapturePicture picture;
    picture.pixels = pixels.data();
    picture.width = ISdBoardController::kReducedLineWidth;
    picture.height = lines;
    picture.scaleX = size.width() > 0 ? static_cast<double>(picture.width) / size.width() : 1.0;
    picture.scaleY = size.height() > 0 ? static_cast<double>(lines) / size.height() : 1.0;
    picture.referenceWidth = size.width();
    picture.referenceHeight = size.height();
    canvas->MakeCurrent();
    if (content == ICaptureCanvas::NodeContent::Image)
        canvas->ReloadImage(name, picture);
    else if (!canvas->AddImage(name, picture))
        return kImageNotLoaded;
    canvas->Invalidate();
    return kDone;
}

} // namespace orvia
