#include "app/RemoteControlReplies.h"

#include "platform/log/Logger.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"

#include <string>

namespace orvia {

QString RemoteControlReplies::ExpandMessageName(const QString& name)
{
    return QString::fromStdString(m_processor.BuildMessagePath(name.toStdString()));
}

void RemoteControlReplies::SendReply(int32_t command, int32_t code, int32_t port)
{
    const std::string line = CVLCmdProcess::VReplyLine(command, code);
    if (!m_ports.SendReplyOn(port, line))
        CLogger::Instance().Log(7, "VLStatus", "Reply %s could not be sent on connection %d", line.c_str(), port);
}

bool RemoteControlReplies::AwaitsExternalUpdate() const
{
    return m_processor.State() == CVLCmdProcess::kAwaitingUpdate;
}

int32_t RemoteControlReplies::PendingUpdateNumber() const
{
    return m_processor.PendingUpdateNumber();
}

void RemoteControlReplies::SetPendingUpdateNumber(int32_t number)
{
    m_processor.SetPendingUpdateNumber(number);
}

} // namespace orvia
