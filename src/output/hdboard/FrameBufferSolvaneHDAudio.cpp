// The HD board's embedded audio: the driver plays one sound file beside the
// board's pictures. The calls need an open board; the driver's answer
// (nonzero when done) becomes the result, and a refusal is logged.

#include "output/hdboard/FrameBufferSolvaneHD.h"

#include "platform/log/Logger.h"

namespace orvia {

namespace {

constexpr const char* kHdAudioLogChannel = "SolvaneHD";
constexpr int32_t kHdAudioLogLevel = 3;

bool HdAudioAnswer(int32_t answer, int32_t board, const char* what)
{
    if (answer == 0)
        CLogger::Instance().Log(kHdAudioLogLevel, kHdAudioLogChannel, "HD board %d: embedded audio %s refused", board, what);
    return answer != 0;
}

} // namespace

bool CFrameBufferSolvaneHD::LoadAudioFile(const std::string& path)
{
    if (!IsOpen() || path.empty())
        return false;
    return HdAudioAnswer(Driver().LoadAudioFile(GetBoardNum(), path.c_str()), GetBoardNum(), "load");
}

bool CFrameBufferSolvaneHD::PlayAudioFile()
{
    return IsOpen() && HdAudioAnswer(Driver().PlayAudioFile(GetBoardNum()), GetBoardNum(), "play");
}

bool CFrameBufferSolvaneHD::StopAudioFile()
{
    return IsOpen() && HdAudioAnswer(Driver().StopPlayAudioFile(GetBoardNum()), GetBoardNum(), "stop");
}

} // namespace orvia
