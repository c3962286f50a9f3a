#pragma once

// RemoteControlReplies: the remote-control interface as the main frame's
// remote reads use it (orvia::IRemoteControl): a remote message name becomes
// the command processor's message path, and a reply the main frame sends
// after a posted read (the read-and-play commands while "Transmit X On Read"
// is set) goes out as a V reply on the connection the command came on, and
// the main frame's request for external data goes out as the processor's X
// command on the connection of the last command.

#include "mainframe/ports/RemoteControl.h"

class CVLCmdProcess;
class CVLPortManager;

namespace orvia {

class RemoteControlReplies : public IRemoteControl
{
public:
    RemoteControlReplies(CVLCmdProcess& processor, CVLPortManager& ports) : m_processor(processor), m_ports(ports) {}

    QString ExpandMessageName(const QString& name) override;
    void SendReply(int32_t command, int32_t code, int32_t port) override;
    // The processor's message directory, and "Xmit Pro Events" read again.
    void ResetSettings(const QString& messageFolder) override;
    void NoteMessageLoaded(int32_t number) override;
    bool AwaitsExternalUpdate() const override;
    int32_t PendingUpdateNumber() const override;
    void SetPendingUpdateNumber(int32_t number) override;
    bool IsEnabled() const override;
    bool EmbeddedCommands() const override;
    bool UnicodeIO() const override;
    bool FlexibleTemplates() const override;
    int32_t UpdateMode() const override;
    void BeginExternalRequest(int32_t number, const QString& name) override;
    void AddExternalField(int32_t field, const QString& name) override;
    bool SendExternalRequest() override;
    void CancelExternalRequest() override;

private:
    CVLCmdProcess& m_processor;
    CVLPortManager& m_ports;
};

} // namespace orvia
