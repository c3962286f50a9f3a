// The command processor: receiving, the frame checks, dispatch by letter,
// the replies and the X command.

#include "remote/VLCmdProcess.h"

#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "platform/threads/UiThread.h"
#include "remote/CommandFrame.h"
#include "remote/VLChecksum.h"
#include "remote/VLConnection.h"
#include "remote/VLErrors.h"
#include "remote/WireText.h"
#include "remote/ports/RemoteMainFrame.h"

#include <cctype>
#include <functional>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

using namespace orvia::vexlan;

std::string Format(const char* format, int32_t value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The running command's connection and no-reply flag, put back when the
// command ends (commands may nest: the V key runs inside Y).
class CommandScope
{
public:
    CommandScope(IVLConnection*& connection, bool& noReply, IVLConnection* newConnection, bool newNoReply)
        : m_connection(connection), m_noReply(noReply), m_oldConnection(connection), m_oldNoReply(noReply)
    {
        m_connection = newConnection;
        m_noReply = newNoReply;
    }
    ~CommandScope()
    {
        m_connection = m_oldConnection;
        m_noReply = m_oldNoReply;
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    IVLConnection*& m_connection;
    bool& m_noReply;
    IVLConnection* m_oldConnection;
    bool m_oldNoReply;
};

// The running command's body and its UTF-16 characters, put back when the
// command ends.
class BodyScope
{
public:
    BodyScope(std::string_view& body, std::u16string& wideBody, std::string_view newBody, std::u16string_view newWide)
        : m_body(body), m_wideBody(wideBody), m_oldBody(body), m_oldWide(wideBody)
    {
        m_body = newBody;
        m_wideBody.assign(newWide);
    }
    ~BodyScope()
    {
        m_body = m_oldBody;
        m_wideBody = std::move(m_oldWide);
    }
    BodyScope(const BodyScope&) = delete;
    BodyScope& operator=(const BodyScope&) = delete;

private:
    std::string_view& m_body;
    std::u16string& m_wideBody;
    std::string_view m_oldBody;
    std::u16string m_oldWide;
};

// A UTF-16 command as bytes for the handlers: characters of the Latin-1
// range are their low byte; others take their ANSI code page byte. (The
// checksum sums the characters' own low bytes, ParseCommandFrame.)
std::string NarrowCommand(std::u16string_view wide)
{
    std::string command;
    command.reserve(wide.size());
    for (char16_t c : wide) {
        const int byte = c < 0x100 ? c : orvia::UnicodeToCp1252(c);
        command.push_back(static_cast<char>(byte < 0 ? '?' : byte));
    }
    return command;
}

// The command lock. The user-interface thread never blocks on it: it keeps
// its messages flowing while a connection's command (which may be waiting
// for the user-interface thread) finishes.
std::unique_lock<std::recursive_mutex> AcquireCommandLock(std::recursive_mutex& lock)
{
    std::unique_lock<std::recursive_mutex> guard(lock, std::try_to_lock);
    if (guard.owns_lock() || !orvia::UiThread::IsUiThread()) {
        if (!guard.owns_lock())
            guard.lock();
        return guard;
    }
    orvia::WaitPumping([&] { return guard.try_lock(); }, orvia::kInfinite, 5);
    return guard;
}

} // namespace

CVLCmdProcess::CVLCmdProcess() = default;

bool CVLCmdProcess::CommandRunsOnAnotherThread() const
{
    // The lock is re-entrant: this thread's own command does not count.
    std::unique_lock<std::recursive_mutex> guard(m_commandLock, std::try_to_lock);
    return !guard.owns_lock();
}

CVLCmdProcess::~CVLCmdProcess() = default;

void CVLCmdProcess::SetRecallKeys(int32_t recallKeys, int32_t keypadPort)
{
    m_recallKeys = recallKeys;
    m_recallKeysPort = keypadPort;
}

void CVLCmdProcess::SetMessageDirectory(const std::string& folder)
{
    m_messageDirectory.Set(folder);
}

void CVLCmdProcess::SetMessageRoots(MessageRoots roots)
{
    m_messageRoots.Set(std::move(roots));
}

std::string CVLCmdProcess::MessageDirectory() const
{
    return m_messageDirectory.Get();
}

void CVLCmdProcess::Reset(bool clearUser, const std::string& messageFolder, bool proEvents)
{
    std::string folder = messageFolder;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder.push_back('/');
    SetMessageDirectory(folder);
    if (clearUser)
        m_userId = -1;
    m_proEvents = proEvents;
    LogSettings(true);
}

void CVLCmdProcess::LogSettings(bool options) const
{
    if (!m_enabled)
        return;
    const auto state = [](bool on) { return on ? "Enabled" : "Disabled"; };
    if (options) {
        CLogger::Instance().Log(1, "VLStatus", "Unicode %s, Xmit Pro Events %s, Embedded Cmds %s; Request External %s",
                                state(m_unicodeIO), state(m_proEvents), state(m_embeddedCommands),
                                state(m_requestExternal));
    } else {
        CLogger::Instance().Log(1, "VLStatus", "VL directory now %s", MessageDirectory().c_str());
    }
}

void CVLCmdProcess::Log(int32_t level, const char* channel, const std::string& text) const
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(level, channel, "%s", text.c_str());
}

uint32_t CVLCmdProcess::Receive(const char* data, size_t length, CCommandBuffer& buffer, IVLConnection* connection)
{
    if (m_state == kParsing && m_requestExternal) {
        // A new transmission while the previous one is still being handled.
        SendBytes(connection, Format("0000%x", kTimedOut) + "\r\n");
        return 0;
    }
    int32_t idle = kIdle;
    m_state.compare_exchange_strong(idle, kParsing);
    if (m_unicodeIO)
        return ReceiveWide(data, length, buffer, connection);
    Log(1, "VLParser", "Parsing " + std::to_string(length) + " bytes of data");
    uint32_t commands = 0;
    uint32_t succeeded = 0;
    buffer.Feed(
        data, length,
        [&](std::string_view command) { RunReceived(command, {}, connection, commands, succeeded); },
        [&] { ReportOverflow(connection); });
    FinishReceive("VLParser", commands, succeeded, buffer.Index());
    return (commands << 16) | (succeeded & 0xFFFFu);
}

uint32_t CVLCmdProcess::ReceiveWide(const char* data, size_t length, CCommandBuffer& buffer, IVLConnection* connection)
{
    Log(length % 2 != 0 ? 3 : 1, "VLStatus", "Parsing " + std::to_string(length) + " bytes of data (Unicode)");
    uint32_t commands = 0;
    uint32_t succeeded = 0;
    buffer.FeedWide(
        data, length,
        [&](std::u16string_view wide) {
            RunReceived(std::string(), wide, connection, commands, succeeded);
        },
        [&] { ReportOverflow(connection); });
    FinishReceive("VLStatus", commands, succeeded, buffer.WideIndex());
    return (commands << 16) | (succeeded & 0xFFFFu);
}

void CVLCmdProcess::RunReceived(std::string_view command, std::u16string_view wide, IVLConnection* connection,
                                uint32_t& commands, uint32_t& succeeded)
{
    ++commands;
    if (wide.empty() ? Dispatch(command, connection, false) == 0 : DispatchWide(wide, connection, false) == 0)
        ++succeeded;
    RecordInput(wide.empty() ? command : std::string_view(NarrowCommand(wide)));
    int32_t parsing = kParsing;
    if (!m_requestExternal)
        m_state.compare_exchange_strong(parsing, kIdle);
    std::this_thread::yield();
}

void CVLCmdProcess::ReportOverflow(IVLConnection* connection)
{
    auto guard = AcquireCommandLock(m_commandLock);
    CommandScope scope(m_connection, m_noReply, connection, false);
    SendError(kTooMuchData);
}

void CVLCmdProcess::FinishReceive(const char* channel, uint32_t commands, uint32_t succeeded, size_t index)
{
    int32_t parsing = kParsing;
    m_state.compare_exchange_strong(parsing, kIdle);
    Log(succeeded == commands ? 1 : 7, channel,
        std::to_string(succeeded) + " of " + std::to_string(commands) +
            " commands parsed successfully, command buffer index at " + std::to_string(index));
}

bool CVLCmdProcess::SendBytes(IVLConnection* connection, const std::string& bytes)
{
    if (!connection)
        return false;
    const std::string wire = WireText(bytes, m_unicodeIO);
    return connection->Send(wire.data(), wire.size());
}

void CVLCmdProcess::RecordInput(std::string_view command)
{
    std::unique_lock<std::recursive_mutex> free(m_commandLock, std::try_to_lock);
    if (!free.owns_lock())
        return;
    m_lastInput.Set(Record{std::string(command), static_cast<int64_t>(std::time(nullptr))});
}

void CVLCmdProcess::RecordOutput(const std::string& text)
{
    std::unique_lock<std::recursive_mutex> free(m_commandLock, std::try_to_lock);
    if (!free.owns_lock())
        return;
    m_lastOutput.Set(Record{text, static_cast<int64_t>(std::time(nullptr))});
}

CVLCmdProcess::Record CVLCmdProcess::LastInput() const
{
    return m_lastInput.Get();
}

CVLCmdProcess::Record CVLCmdProcess::LastOutput() const
{
    return m_lastOutput.Get();
}

std::string CVLCmdProcess::LastTransmitted() const
{
    return m_lastTransmitted.Get();
}

int32_t CVLCmdProcess::Dispatch(std::string_view command, IVLConnection* connection, bool noReply)
{
    return DispatchCommand(command, {}, connection, noReply);
}

int32_t CVLCmdProcess::DispatchWide(std::u16string_view command, IVLConnection* connection, bool noReply)
{
    return DispatchCommand(NarrowCommand(command), command, connection, noReply);
}

std::u16string CVLCmdProcess::WideOf(std::string_view part) const
{
    const std::less_equal<const char*> notAfter;
    const bool inBody = !m_body.empty() && notAfter(m_body.data(), part.data()) &&
                        notAfter(part.data() + part.size(), m_body.data() + m_body.size());
    if (!m_wideBody.empty() && inBody)
        return m_wideBody.substr(static_cast<size_t>(part.data() - m_body.data()), part.size());
    const QString wide = orvia::Cp1252ToUtf16(part);
    return std::u16string(reinterpret_cast<const char16_t*>(wide.utf16()), static_cast<size_t>(wide.size()));
}

int32_t CVLCmdProcess::DispatchCommand(std::string_view command, std::u16string_view wide, IVLConnection* connection,
                                       bool noReply)
{
    auto guard = AcquireCommandLock(m_commandLock);
    CommandScope scope(m_connection, m_noReply, connection, noReply);
    if (connection)
        m_lastCommandPort.store(PortNumberOf(connection));
    const CommandFrame frame = ParseCommandFrame(command, m_machineCode, wide);
    if (frame.error != 0)
        return SendError(frame.error);
    // A command dispatched inside this one (on this thread, while it waits)
    // has a body of its own.
    BodyScope body(m_body, m_wideBody, frame.body,
                   wide.size() == command.size() ? wide.substr(std::min(frame.bodyOffset, wide.size()), frame.body.size())
                                                 : std::u16string_view());
    const std::string text(command);
    if (orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>())
        mainFrame->FireStatus(text, 5);
    Log(1, "VLCommand", text);
    if (m_state == kAwaitingUpdate && frame.letter != 'R' && frame.letter != 'r') {
        // The main frame's wait window closes once the wait has ended.
        Log(1, "VLStatus", "Clear VLWait Dialog");
        ClearExternalWait();
        SendError(kWrongFieldCount);
        return kBadFormat;
    }
    const int32_t result = RunCommand(frame.letter, frame.body);
    if (frame.letter != '\x01') {
        if (result == 0)
            SendAck();
        else if (result != -1)
            SendError(result);
    }
    return result == -1 ? 0 : result;
}

int32_t CVLCmdProcess::RunCommand(char letter, std::string_view body)
{
    int32_t result = kInvalidOperation;
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 0x01:
    case 'Y':
        result = DoKeys(body);
        m_readMode = 0;
        break;
    case 'C': result = DoTemplateField(0, body); break;
    case 'F': result = DoTemplateField(1, body); break;
    case 'U': result = DoTemplateField(2, body); break;
    case 'W': result = DoWriteTemplateData(body); break;
    case 'E': result = DoMacro(body); break;
    case 'M': result = DoMessageDir(body); break;
    case 'Q': result = DoRepeat(); break;
    case 'R':
        result = DoExternalUpdate(body);
        if (m_state == kAwaitingUpdate)
            ClearExternalWait();
        break;
    case 'V':
        result = DoStatusCommand(body);
        m_readMode = 0;
        break;
    default:
        break;
    }
    return result;
}

bool CVLCmdProcess::Transmit(const std::string& text, IVLConnection* connection)
{
    m_lastTransmitted.Set(text);
    const bool sent = SendBytes(connection, text);
    if (sent && text.size() >= 4)
        m_lastOutput.Set(Record{text, static_cast<int64_t>(std::time(nullptr))});
    return sent;
}

void CVLCmdProcess::SendAck()
{
    // A command from automation that succeeded is acknowledged nowhere: no
    // reply, no completion status (its errors still show, SendError).
    if (m_noReply)
        return;
    Transmit("*\r\n", m_connection);
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    if (mainFrame)
        mainFrame->FireStatus("*", 5);
    Log(1, "VLStatus", "*");
    if (mainFrame)
        mainFrame->ShowStatus("Vexlan Cmd Completed");
}

int32_t CVLCmdProcess::SendError(int32_t code)
{
    const std::string line = Format("0000%x", code);
    if (!m_noReply)
        Transmit(line + "\r\n", m_connection);
    const std::string status = "Vexlan Error " + line + " : " + ErrorText(code);
    if (orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>()) {
        mainFrame->ShowStatus(status);
        mainFrame->FireStatus(status, 5);
    }
    Log(7, "VLStatus", line);
    return code;
}

void CVLCmdProcess::SendVReply(int32_t subCommand, int32_t errorCode, IVLConnection* connection)
{
    if (m_noReply)
        return;
    const std::string line = VReplyLine(subCommand, errorCode);
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    if (errorCode != 0 && mainFrame)
        mainFrame->ShowStatus("Vexlan Error " + Format("0000%x", errorCode));
    if (mainFrame)
        mainFrame->FireStatus(line, 5);
    Log(errorCode != 0 ? 7 : 1, "VLStatus", line);
    SendWithChecksum(line, connection);
}

std::string CVLCmdProcess::VReplyLine(int32_t subCommand, int32_t errorCode)
{
    if (errorCode == 0)
        return Format(subCommand >= 0 && subCommand <= 2 ? "*V\\%02d\\\\" : "*V\\%d\\\\", subCommand);
    return Format("V\\%d\\", subCommand) + Format("0000%x", errorCode) + "\\\\";
}

int32_t CVLCmdProcess::PortNumberOf(const IVLConnection* connection)
{
    if (!connection)
        return 0;
    const std::string label = connection->Label();
    if (label.size() > 3 && label.compare(0, 3, "VL-") == 0 && label[3] >= '1' && label[3] <= '9')
        return label[3] - '0';
    return 0;
}

bool CVLCmdProcess::SendWithChecksum(std::string text, IVLConnection* connection)
{
    AppendChecksum(text);
    text += "\r\n";
    return Transmit(text, connection ? connection : m_connection);
}

void CVLCmdProcess::BeginXCommand(int32_t number, const std::string& name)
{
    auto guard = AcquireCommandLock(m_commandLock);
    m_userId = 1;
    const std::string numberText = Format(number < 10000 ? "%04d" : "%08d", number);
    const std::string shownName = name == "********" && number < 10000 ? "****" : name;
    m_xCommand = Format("X\\%d\\", m_userId.load()) + numberText + "\\" + shownName;
    m_xFields.clear();
    m_pendingUpdateNumber.store(number);
}

void CVLCmdProcess::AddXField(int32_t fieldNumber, const std::string& text)
{
    auto guard = AcquireCommandLock(m_commandLock);
    const std::string field = Format("\\%02d", fieldNumber) + text;
    m_xCommand += field;
    m_xFields += field;
}

void CVLCmdProcess::AddXText(const std::string& text)
{
    auto guard = AcquireCommandLock(m_commandLock);
    const std::string field = "\\" + (text.empty() ? std::string(" ") : text);
    m_xCommand += field;
    m_xFields += field;
}

bool CVLCmdProcess::SendXCommand(IVLConnection* connection)
{
    if (!connection)
        return SendXCommand(XTransmitter());
    return SendXCommand([this, connection](const std::string& text) { return Transmit(text, connection); });
}

// The X command with its checksum and CR LF goes to `transmit`; once it went
// out the processor awaits the R command.
bool CVLCmdProcess::SendXCommand(const XTransmitter& transmit)
{
    auto guard = AcquireCommandLock(m_commandLock);
    if (m_recallKeys != 0 && m_userId == 1) {
        Log(7, "VLStatus", "SendXCmd failed. RecallKeys: " + std::to_string(m_recallKeys) +
                               " XCmdUserIDNum: " + std::to_string(m_userId.load()));
        return false;
    }
    std::string command = m_xCommand + "\\\\";
    Log(1, "VLStatus", command);
    m_xCommand.clear();
    if (!transmit) {
        Log(7, "VLStatus", "SendXCmd failed. No active connection");
        return false;
    }
    AppendChecksum(command);
    command += "\r\n";
    if (!transmit(command)) {
        Log(7, "VLStatus", "SendXCmd failed to transmit " + command);
        return false;
    }
    if (orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>())
        mainFrame->ShowStatus("Waiting for external update, press ESC to cancel.");
    m_state = kAwaitingUpdate;
    return true;
}

void CVLCmdProcess::ClearExternalWait()
{
    Log(1, "VLStatus", "External Update prompt cancelled");
    m_state = kIdle;
}
