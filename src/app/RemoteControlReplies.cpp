#include "app/RemoteControlReplies.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "remote/RemoteSettings.h"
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

void RemoteControlReplies::ResetSettings(const QString& messageFolder)
{
    const uint32_t proEvents = orvia::ServiceOrDefault<CRegistryStore>().GetDword(
        QString::fromLatin1(RemoteSettings::kKey), QStringLiteral("Xmit Pro Events"), m_processor.ProEvents() ? 1 : 0);
    m_processor.Reset(false, messageFolder.toStdString(), proEvents == 1);
}

void RemoteControlReplies::NoteMessageLoaded(int32_t number)
{
    m_processor.SetLastLoadedNumber(number);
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

bool RemoteControlReplies::IsEnabled() const
{
    return m_processor.Enabled();
}

bool RemoteControlReplies::EmbeddedCommands() const
{
    return m_processor.EmbeddedCommands();
}

bool RemoteControlReplies::UnicodeIO() const
{
    return m_processor.UnicodeIO();
}

bool RemoteControlReplies::FlexibleTemplates() const
{
    return m_processor.FlexibleTemplates();
}

int32_t RemoteControlReplies::UpdateMode() const
{
    return m_processor.ReadMode();
}

void RemoteControlReplies::BeginExternalRequest(int32_t number, const QString& name)
{
    m_processor.BeginXCommand(number, name.toStdString());
}

void RemoteControlReplies::AddExternalField(int32_t field, const QString& name)
{
    m_processor.AddXField(field, name.toStdString());
}

bool RemoteControlReplies::SendExternalRequest()
{
    return m_ports.SendExternalRequest();
}

void RemoteControlReplies::CancelExternalRequest()
{
    m_processor.SetPendingUpdateNumber(-1);
    if (m_processor.State() == CVLCmdProcess::kAwaitingUpdate)
        m_processor.ClearExternalWait();
}

} // namespace orvia
