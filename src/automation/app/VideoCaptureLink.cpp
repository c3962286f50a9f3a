#include "automation/app/VideoCaptureLink.h"

#include "automation/ports/VideoCaptureBoard.h"

#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <array>

namespace orvia::automation {

namespace {

// The image kinds SaveFrame writes, by extension.
constexpr std::array<const char*, 4> kCaptureFileKinds{"bmp", "jpg", "tif", "tga"};

bool IsCaptureFileKind(const QString& extension)
{
    for (const char* kind : kCaptureFileKinds) {
        if (extension == QLatin1String(kind))
            return true;
    }
    return false;
}

QByteArray CaptureCommand(const char* format, int32_t a)
{
    return QString::asprintf(format, a).toLatin1();
}

} // namespace

void CVideoCaptureLink::Send(int32_t channel, const QByteArray& command)
{
    if (m_board)
        m_board->Send(channel, command);
}

bool CVideoCaptureLink::WaitWhileBusy(int32_t first, int32_t second)
{
    for (int32_t poll = 0; poll < kBusyPolls; ++poll) {
        if (!m_board->IsChannelBusy(first) && !m_board->IsChannelBusy(second))
            return true;
        if (m_sleep)
            m_sleep(kBusyPollMs);
        else
            QThread::msleep(kBusyPollMs);
    }
    return false;
}

void CVideoCaptureLink::CaptureAllSamples(int32_t delay, int32_t captureChannel, int32_t captureSamples,
                                          int32_t displaySamples)
{
    Send(captureChannel,
         QString::asprintf("\\VZ\\S\\%d\\%d\\%d\\\\", captureSamples + 1, delay, displaySamples).toLatin1());
    Send(captureChannel, QByteArrayLiteral("\\VZ\\B\\0\\\\"));
}

void CVideoCaptureLink::DisplaySample(int32_t sample, bool clean, int32_t captureChannel)
{
    Send(captureChannel, CaptureCommand(clean ? "\\VZ\\F\\%d\\1\\\\" : "\\VZ\\F\\%d\\\\", sample));
}

void CVideoCaptureLink::CaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples)
{
    Send(captureChannel, CaptureCommand("\\VZ\\S\\1\\0\\%d\\\\", displaySamples));
    Send(captureChannel, CaptureCommand("\\VZ\\B\\%d\\\\", sample));
}

int32_t CVideoCaptureLink::Transfer(int32_t airChannel, int32_t captureChannel, const QByteArray& transferMessage)
{
    if (!m_board)
        return kNoController;
    if (!m_board->IsChannelAvailable(airChannel))
        return kAirUnavailable;
    if (!m_board->IsChannelAvailable(captureChannel))
        return kCaptureUnavailable;
    if (airChannel == captureChannel)
        return kSameChannel;
    if (!WaitWhileBusy(airChannel, captureChannel))
        return kBusyBefore;
    Send(airChannel, CaptureCommand("\\VC\\%d\\D\\N\\0\\\\", captureChannel));
    if (!WaitWhileBusy(airChannel, airChannel))
        return kBusyAfter;
    Send(airChannel, transferMessage);
    return kDone;
}

int32_t CVideoCaptureLink::SaveFrame(int32_t captureChannel, const QString& path)
{
    if (!m_board)
        return kNoController;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (!IsCaptureFileKind(extension))
        return kBadExtension;
    QImage frame;
    if (!m_board->ReadFrame(captureChannel, &frame) || frame.isNull())
        return kImageNotBuilt;
    return frame.save(path, extension.toLatin1().constData()) ? kDone : kImageNotWritten;
}

void CVideoCaptureLink::Blank(int32_t captureChannel)
{
    Send(captureChannel, QByteArrayLiteral("\\PB\\\\"));
}

int32_t CVideoCaptureLink::TransferToCanvas(int32_t captureChannel, const CanvasState& canvas)
{
    if (!canvas.mainFrame)
        return kNoMainFrame;
    if (!canvas.canvasView)
        return kNoCanvasView;
    if (!canvas.currentScene)
        return kNoCurrentScene;
    if (!m_board)
        return kNoController;
    // The canvas image object a frame becomes is made by the image
    // objects, which no controller of this system reaches yet: the frame
    // is not placed, and the member says so.
    (void)captureChannel;
    return kImageObjectFailed;
}

void CVideoCaptureLink::PreviewVideoDisplay(int32_t preview, bool on)
{
    Send(preview, on ? QByteArrayLiteral("\\VD\\1\\\\") : QByteArrayLiteral("\\VD\\0\\\\"));
}

void CVideoCaptureLink::CleanMotionArtifacts(int32_t captureChannel)
{
    Send(captureChannel, QByteArrayLiteral("\\VN\\\\"));
}

} // namespace orvia::automation
