#pragma once

// IRemoteControl: the remote-control interface as the main frame's remote
// reads use it: the expansion of a remote message name, and the reply of the
// read-update-transfer command. The remote-control interface implements it
// and installs it as a service.
//
// The external update's state has neutral defaults: nothing is awaited, the
// interface is disabled and no request for external data goes out.
// Without it a name is expanded by ExpandRemoteMessageName with the message
// folder (RemoteMessageName.h) and a reply is only logged (channel
// "Automation", level 1).

#include <QString>

#include <cstdint>

namespace orvia {

class IRemoteControl
{
public:
    virtual ~IRemoteControl() = default;
    virtual QString ExpandMessageName(const QString& name) = 0;
    virtual void SendReply(int32_t command, int32_t code, int32_t port) = 0;
    // The settings taken again after the preferences changed: the message
    // directory of remote reads becomes `messageFolder`.
    virtual void ResetSettings(const QString& messageFolder) = 0;
    // The number of a message just read (the recall keypad shows it).
    virtual void NoteMessageLoaded(int32_t number) = 0;
    // The external update (R): whether the interface awaits one (its request
    // for external data went out), the message number the update must carry
    // (-1 when none is pending) and the mark that it was served.
    virtual bool AwaitsExternalUpdate() const { return false; }
    virtual int32_t PendingUpdateNumber() const { return -1; }
    virtual void SetPendingUpdateNumber(int32_t number) { (void)number; }
    // The flexible-templates switch ("VL.FlexibleTemplates", on unless a
    // script turns it off): a template data message's description is
    // searched for by its name; off, it is found by the data message's
    // folder or by its number.
    virtual bool FlexibleTemplates() const { return true; }

    // The request for external data (the X command) that a read of a
    // message with fields marked for the external update sends: whether the
    // interface is enabled (a connection is open); its update mode (0: the
    // main frame waits for the answer; other values: it does not); the
    // request begun with the message's number and name, each marked field
    // added with its number and name, and the request sent on the
    // connection of the last command (true when it went out: the interface
    // then awaits the external update).
    virtual bool IsEnabled() const { return false; }
    // "Support Embedded Commands": text values may carry commands.
    virtual bool EmbeddedCommands() const { return false; }
    // "Unicode I/O": the interface reads and writes UTF-16 text.
    virtual bool UnicodeIO() const { return false; }
    virtual int32_t UpdateMode() const { return 0; }
    virtual void BeginExternalRequest(int32_t number, const QString& name)
    {
        (void)number;
        (void)name;
    }
    virtual void AddExternalField(int32_t field, const QString& name)
    {
        (void)field;
        (void)name;
    }
    virtual bool SendExternalRequest() { return false; }
    // The wait for the external update ended without it (cancelled or
    // timed out): nothing is awaited any more.
    virtual void CancelExternalRequest() {}
};

} // namespace orvia
