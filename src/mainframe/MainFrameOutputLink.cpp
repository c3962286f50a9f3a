#include "mainframe/MainFrameOutputLink.h"

#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"

#include <QTime>

#include <string>

namespace orvia {

intptr_t CMainFrameOutputLink::SendOutputMessage(int32_t number, uint32_t message, int32_t argument,
                                                 CPlayItem* item, const QString& text)
{
    if (message == msg::UWM_ITEM_BACK_TO_CANVAS && item) {
        // The frame takes the message back on its own thread; it finds it
        // by its id in the canvas, where the output has put it by then.
        PostMessage(m_frame.Receiver(), msg::UWM_ITEM_BACK_TO_CANVAS, static_cast<uintptr_t>(item->GetId()), number);
        return 0;
    }
    if (message == msg::UWM_BOARD_FRAME_CHANGED) {
        // From an SD board's frame source, on any thread: never waited for.
        PostMessage(m_frame.Receiver(), msg::UWM_BOARD_FRAME_CHANGED, static_cast<uintptr_t>(argument), number);
        return 0;
    }
    if (message == msg::UWM_SD_BOARD_REBOOT) {
        intptr_t booted = 0;
        SendMessage(m_frame.Receiver(), msg::UWM_SD_BOARD_REBOOT, static_cast<uintptr_t>(number), 0, nullptr,
                    kReadTimeoutMs, &booted);
        return booted;
    }
    if (message != msg::UWM_READ_MESSAGE || (text.isEmpty() && argument <= 0)) {
        return 0;
    }
    std::unique_ptr<MessagePayload> path;
    if (!text.isEmpty()) {
        path = MakePayload<std::string>(text.toUtf8().toStdString());
    }
    intptr_t result = 0;
    if (!SendMessage(m_frame.Receiver(), msg::UWM_READ_MESSAGE, static_cast<uintptr_t>(argument), 0, std::move(path),
                     kReadTimeoutMs, &result)) {
        CLogger::Instance().Log(7, "Main", "FB%d: the read of %s got no answer", number, text.toUtf8().constData());
        return 0;
    }
    return result;
}

bool CMainFrameOutputLink::TakeReleasedItem(int32_t number, CPlayItem* item)
{
    // The frame owns it from here on; a message the frame never serves
    // deletes it with its payload.
    return PostMessage(m_frame.Receiver(), msg::UWM_ITEM_DROPPED, 0, number,
                       MakePayload<std::unique_ptr<CPlayItem>>(item));
}

void CMainFrameOutputLink::NotifyOutputsStopping()
{
    const uintptr_t command = cmd::ID_STOP | (CMainFrame::kCommandFromAccelerator << 16);
    PostMessage(m_frame.Receiver(), msg::WM_COMMAND, command, 0, nullptr);
}

void CMainFrameOutputLink::AnnounceFrameRate(float framesPerSecond)
{
    if (!SendMessage(m_frame.Receiver(), msg::UWM_ANNOUNCE_FRAME_RATE, 0, 0, MakePayload<float>(framesPerSecond),
                     kAnnounceTimeoutMs)) {
        CLogger::Instance().Log(7, "Main", "The frame rate %.3f reached no window", static_cast<double>(framesPerSecond));
    }
}

bool CMainFrameOutputLink::UpdateOutputView(CFrameBuffer& buffer, int32_t kind)
{
    return m_frame.PostFBViewUpdate(&buffer, kind);
}

bool CMainFrameOutputLink::IsReadNextInProgress() const
{
    return m_frame.IsReadNextBusy();
}

void CMainFrameOutputLink::ReportStreamError(int32_t code, bool post, CFrameBuffer& buffer)
{
    m_streamErrorCode.store(code);
    if (code > 0) {
        buffer.SetErrorMessage(QStringLiteral("%1 <STREAM ERROR FB%2>")
                                   .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")))
                                   .arg(buffer.GetNumber()));
    } else if (code < 0) {
        buffer.SetErrorMessage(QStringLiteral("XFER <STREAM ERROR>"));
    } else {
        buffer.SetErrorMessage(QString());
        if (CFrameBuffer* alternate = buffer.GetAlternateBuffer())
            alternate->SetErrorMessage(QString());
    }
    if (post) {
        m_frame.PostIdleUpdate(false);
    }
}

void CMainFrameOutputLink::PostStatusRefresh(bool statusText)
{
    m_frame.PostIdleUpdate(statusText);
}

} // namespace orvia
