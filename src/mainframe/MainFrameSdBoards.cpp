// CMainFrame: what the older SD boards' frame buffers ask of the main frame:
// a board's reboot (its first aid), and the frame its board plays.

#include "mainframe/MainFrame.h"

#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"

namespace orvia {

namespace {

constexpr int32_t kRebootOpenMode = 1;

} // namespace

int32_t CMainFrame::OnSdBoardReboot(int32_t number, int32_t)
{
    CFrameBuffer* buffer = FrameBufferByNumber(number);
    if (!buffer || buffer->IsRunning()) {
        CLogger::Instance().Log(7, "Main", "FB%d: no SD board to reboot, or it plays", number);
        return 0;
    }
    const int32_t board = buffer->GetBoardNum();
    buffer->Close();
    const bool booted = board >= 0 && buffer->Open(kRebootOpenMode, board, 0);
    if (booted)
        buffer->SetBoardNum(board);
    CLogger::Instance().Log(booted ? 1 : 7, "Main", "FB%d: SD board %d %s", number, board + 1,
                            booted ? "rebooted" : "did not boot again");
    return booted ? 1 : 0;
}

int32_t CMainFrame::OnBoardFrameChanged(int32_t previous, int32_t number)
{
    (void)previous;
    PostFBViewUpdate(FrameBufferByNumber(number), kFBViewOutput);
    return 0;
}

} // namespace orvia
