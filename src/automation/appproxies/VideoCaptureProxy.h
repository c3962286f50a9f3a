#pragma once

// CVideoCaptureProxy: the video capture commands of the older SD boards for
// scripts and clients ("VideoCapture"). The proxy only forwards: each
// member calls the operation of the same name on its CVideoCapture and
// answers its result unchanged. The root object makes each proxy with the
// board controller the system has (Service<ISdBoardController>(), none
// yet); TransferToCanvas places the picture on the canvas the application
// publishes (Service<ICaptureCanvas>()).

#include "core/capture/VideoCapture.h"
#include "platform/dispatch/DispatchObject.h"

#include <cstdint>

namespace orvia::automation {

class CVideoCaptureProxy : public CDispatchObject
{
public:
    // `board` may be null (no board); not owned.
    explicit CVideoCaptureProxy(ISdBoardController* board) : m_capture(board) {}

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CVideoCaptureProxy"; }

    void CaptureAllSamples(int32_t delay, int32_t captureChannel, int32_t captureSamples, int32_t displaySamples);
    void DisplayAllSamples(bool clean, int32_t captureChannel);
    void DisplaySample(int32_t sample, bool clean, int32_t captureChannel);
    void CaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples);
    int32_t Transfer(int32_t airChannel, int32_t captureChannel, const QByteArray& transferMessage);
    // Sample `selection` shown, only 1 to 8.
    void Display(int32_t selection, bool clean, int32_t captureChannel);
    int32_t SaveFrame(int32_t captureChannel, const QByteArray& path);
    void Blank(int32_t captureChannel);
    void VideoCaptureSample(int32_t sample, int32_t captureChannel, int32_t displaySamples);
    // As DisplaySample, any sample number.
    void VideoCaptureDisplay(int32_t display, bool clean, int32_t captureChannel);
    int32_t TransferToCanvas(int32_t captureChannel);
    void CapturePreviewVideoDisplayOn(int32_t preview);
    void CapturePreviewVideoDisplayOff(int32_t preview);
    void CaptureCleanMotionArtifacts(int32_t captureChannel);

private:
    CVideoCapture m_capture;
};

} // namespace orvia::automation
