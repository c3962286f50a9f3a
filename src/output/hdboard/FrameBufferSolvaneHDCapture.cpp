// CFrameBufferSolvaneHD: the video capture tool's grab of the board's input
// (or its program input), shown on the output and cleared.

#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "platform/log/Logger.h"

#include <cstring>

namespace orvia {

namespace {

// The output features that choose what the board's capture takes.
constexpr int32_t kHdCaptureFirstSwitchFeature = 1;
constexpr int32_t kHdCaptureSecondSwitchFeature = 7;
// The capture's argument: the video input, or the program input.
constexpr int32_t kHdCaptureVideoInput = 0, kHdCaptureProgramInput = 1;

} // namespace

bool CFrameBufferSolvaneHD::CaptureSample(int32_t sample)
{
    return CaptureSampleFrom(sample, false);
}

bool CFrameBufferSolvaneHD::CaptureSampleFrom(int32_t, bool programInput)
{
    const uint32_t bytes = BoardFrameBytes();
    if (bytes == 0)
        return false;
    std::vector<uint8_t> grab(bytes);
    const int32_t answer = Driver().CaptureFrame(GetBoardNum(), grab.data(),
                                                 GetFeature(kHdCaptureFirstSwitchFeature) != 0 ? 1 : 0,
                                                 GetFeature(kHdCaptureSecondSwitchFeature) != 0 ? 1 : 0,
                                                 programInput ? kHdCaptureProgramInput : kHdCaptureVideoInput);
    // A capture the board did not make leaves the last grab as it was.
    if (answer <= 0) {
        CLogger::Instance().Log(3, "FB", "FB%d: board %d did not capture its input (%d)", GetNumber(), GetBoardNum(),
                                answer);
        return false;
    }
    m_captured = std::move(grab);
    return true;
}

bool CFrameBufferSolvaneHD::DisplaySample(int32_t)
{
    if (m_captured.empty() || !IsOpen())
        return false;
    // The board takes a copy: the grab stays for the next showing.
    const std::vector<uint8_t> frame = m_captured;
    return WriteFrame(frame.data(), -1, true) >= 0;
}

bool CFrameBufferSolvaneHD::ClearSample(int32_t)
{
    m_captured.clear();
    return WriteBlackFrame();
}

bool CFrameBufferSolvaneHD::GetCapturedPixels(std::vector<uint32_t>* pixels)
{
    const size_t count = static_cast<size_t>(GetWidth()) * static_cast<size_t>(GetHeight());
    if (!pixels || m_captured.size() < count * 4u)
        return false;
    pixels->resize(count);
    std::memcpy(pixels->data(), m_captured.data(), count * 4u);
    return true;
}

} // namespace orvia
