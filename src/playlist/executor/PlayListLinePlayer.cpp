#include "playlist/executor/PlayListLinePlayer.h"

#include "mainframe/MainFrame.h"
#include "mainframe/ReadRequest.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"

#include <memory>
#include <string>

namespace orvia::playlist {

bool CPlayListLinePlayer::PlayLine(const PlaylistPlayRecord& record)
{
    if (!record.line)
        return false;
    ReceiverRef frame;
    if (m_mainFrame) {
        frame = *m_mainFrame;
    } else if (CMainFrame* program = Service<CMainFrame>()) {
        frame = program->Receiver();
    }
    if (!frame.IsAlive())
        return false;
    auto request = std::make_unique<CReadRequest>(std::string(), record.bufferNumber);
    request->path.reset();
    request->reserved = record.line->lineWord;
    // A sent take has an event of its own, so that the main frame treats it
    // as a playlist's take (it leaves the active buffer alone) either way.
    request->completion = record.done ? record.done : std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
    const auto takeTime = static_cast<uintptr_t>(static_cast<uint32_t>(record.line->takeTime));
    if (!record.done)
        return SendMessage(frame, msg::UWM_PLAY, takeTime, 0, std::move(request), kInfinite);
    return PostMessage(frame, msg::UWM_PLAY, takeTime, 0, std::move(request));
}

} // namespace orvia::playlist
