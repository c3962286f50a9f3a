#include "mainframe/MainFrameStatusLine.h"

#include "mainframe/MainFrame.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"

namespace orvia {

void CMainFrameStatusLine::ShowStatus(const QString& text)
{
    // A main frame that does not answer in time costs the playout one
    // second at most; the text is then dropped.
    SendMessage(m_frame.Receiver(), msg::WM_SETMESSAGESTRING, 0, 0, MakePayload<QString>(text), kHandOverMs);
}

} // namespace orvia
