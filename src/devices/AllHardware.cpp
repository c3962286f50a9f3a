#include "devices/AllHardware.h"

#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"

namespace orvia::devices {

namespace {

constexpr int32_t kNoBoardOrPort = 99;
constexpr int32_t kPalFrames = 25;

int32_t RoundFrames(float framesPerSecond)
{
    return static_cast<int32_t>(framesPerSecond + 0.5f);
}

} // namespace

int32_t CAllHardware::SplitName(const QString& name, int32_t& board, int32_t& port) const
{
    (void)name;
    board = kNoBoardOrPort;
    port = kNoBoardOrPort;
    return 0;
}

int32_t CAllHardware::UpdateFrameRate()
{
    CMainFrame* frame = Service<CMainFrame>();
    if (frame && UiThread::IsUiThread())
        StoreFrameRate(frame->GetFramesPerSecond());
    return RoundFrames(m_frameRate);
}

void CAllHardware::StoreFrameRate(float framesPerSecond)
{
    m_frameRate = framesPerSecond;
    m_25Frames = RoundFrames(framesPerSecond) == kPalFrames;
}

} // namespace orvia::devices
