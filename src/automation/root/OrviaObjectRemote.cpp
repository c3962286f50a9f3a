// The root object's remote-control and macro members: a remote command run
// through the command processor the serial ports and the telnet server
// feed (as a command from automation: no reply on any port), a text sent
// out on a remote port, a macro run now or after the running one, and the
// macro embedded in the scene on air.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/AutomationConnection.h"
#include "document/ports/MacroEngine.h"
#include "platform/registry/RegistryStore.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"

namespace orvia::automation {

namespace {

// The processor's switches as one call from automation needs them, put
// back as they were when the call ends.
class RemoteCallSwitches
{
public:
    RemoteCallSwitches(CVLCmdProcess& processor, bool unicode)
        : m_processor(processor), m_unicode(processor.UnicodeIO()), m_active(processor.Enabled())
    {
        m_processor.SetUnicodeIO(unicode);
        m_processor.SetEnabled(true);
    }
    ~RemoteCallSwitches()
    {
        m_processor.SetUnicodeIO(m_unicode);
        m_processor.SetEnabled(m_active);
    }
    RemoteCallSwitches(const RemoteCallSwitches&) = delete;
    RemoteCallSwitches& operator=(const RemoteCallSwitches&) = delete;

private:
    CVLCmdProcess& m_processor;
    bool m_unicode;
    bool m_active;
};

const QString kRemoteLineEnd = QStringLiteral("\r\n");
// Without the remote interface a command is refused as by a busy processor.
constexpr int32_t kRemoteInterfaceMissing = 0x4191;

} // namespace

int32_t COrviaObject::VLCommand(const QByteArray& command)
{
    return RunMember(this, "COrviaObject::VLCommand",
                     EntryLine("COrviaObject::VLCommand", this,
                               QStringLiteral(",tzVLCmd=\"") + QString::fromLocal8Bit(command) + QStringLiteral("\"")),
                     [&] {
                         CVLCmdProcess* processor = Service<CVLCmdProcess>();
                         if (!processor)
                             return kRemoteInterfaceMissing;
                         RemoteCallSwitches switches(*processor, false);
                         CAutomationConnection nobody;
                         return processor->Dispatch(command.toStdString() + "\r\n", &nobody, true);
                     });
}

int32_t COrviaObject::VLCommandUnicode(const Variant& command)
{
    return RunMember(this, "COrviaObject::VLCommandUnicode", EntryLine("COrviaObject::VLCommandUnicode", this), [&] {
        CVLCmdProcess* processor = Service<CVLCmdProcess>();
        if (!processor)
            return kRemoteInterfaceMissing;
        QString text;
        command.ChangeTypeToString(&text);
        if (!text.endsWith(kRemoteLineEnd))
            text += kRemoteLineEnd;
        RemoteCallSwitches switches(*processor, true);
        CAutomationConnection nobody;
        const std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
        return processor->DispatchWide(wide, &nobody, true);
    });
}

bool COrviaObject::VLTransmit(const QByteArray& text)
{
    // An empty text sends nothing and writes no entry line.
    if (text.isEmpty())
        return false;
    return RunMember(this, "COrviaObject::VLTransmit",
                     EntryLine("COrviaObject::VLTransmit", this,
                               QStringLiteral(",tzXmitString=\"") + QString::fromLocal8Bit(text) + QStringLiteral("\"")),
                     [&] {
                         CVLPortManager* ports = Service<CVLPortManager>();
                         if (!ports)
                             return false;
                         const QString port = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(
                             QStringLiteral("VLemulation"), QStringLiteral("VLTransmit Port"));
                         return ports->TransmitOnRemotePort(port.toStdString(), text.toStdString());
                     });
}

int32_t COrviaObject::ExecuteMacro(const QString& macro)
{
    return RunMember(this, "COrviaObject::ExecuteMacro",
                     EntryLine("COrviaObject::ExecuteMacro", this, QStringLiteral(",tzMacro=\"") + macro + QStringLiteral("\"")),
                     [&] { return RunOrDeferMacro(macro); });
}

int32_t COrviaObject::ExecuteEmbeddedMacro()
{
    return RunMember(this, "COrviaObject::ExecuteEmbeddedMacro", EntryLine("COrviaObject::ExecuteEmbeddedMacro", this),
                     [this] {
                         const IRootObjectHost* host = RootObjectHost();
                         const QString macro = host ? host->EmbeddedMacroOnAir() : QString();
                         if (macro.isEmpty())
                             return IMacroEngine::kMacroDoesNotExist;
                         return RunOrDeferMacro(macro);
                     });
}

int32_t COrviaObject::RunOrDeferMacro(const QString& macro)
{
    // A macro never runs inside a running one: it waits in the main window's
    // queue until that one has ended.
    if (MacroIsExecuting()) {
        IRootObjectHost* host = RootObjectHost();
        return host && host->DeferMacro(macro) ? 1 : 0;
    }
    return ExecuteMacroStatement(macro);
}

} // namespace orvia::automation
