// The message directory (M), macro (E), repeat (Q), external update (R) and
// status and play (V) commands.

#include "remote/VLCmdProcess.h"

#include "platform/paths/PathService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "remote/FieldReader.h"
#include "remote/TemplateDataFile.h"
#include "remote/VLConnection.h"
#include "remote/VLErrors.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"
#include "remote/ports/RemoteScenePlays.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

using namespace orvia::vexlan;

constexpr unsigned char kPathEnd = 0xCE;
constexpr uint32_t kPerFieldUpdateMs = 1000;
constexpr uint32_t kUpdateWithoutFieldsMs = 5000;
constexpr int32_t kDiagnosticSceneBase = 50000;
constexpr auto kLoadPoll = std::chrono::milliseconds(50);
constexpr auto kPlayPoll = std::chrono::milliseconds(16);

// Where a handler's text ends: at the final "\\\\", or before the single
// backslash left of it when the separator after the letter was its first half.
size_t TextEnd(std::string_view text)
{
    const size_t pair = text.rfind("\\\\");
    if (pair != std::string_view::npos)
        return pair;
    return !text.empty() && text.back() == '\\' ? text.size() - 1 : text.size();
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ToLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The procedure names that lines beginning with "sub " declare.
std::vector<std::string> DeclaredProcedures(const std::string& code)
{
    std::vector<std::string> names;
    size_t line = 0;
    while (line < code.size()) {
        size_t end = code.find("\r\n", line);
        if (end == std::string::npos)
            end = code.size();
        size_t at = line;
        while (at < end && (code[at] == ' ' || code[at] == '\t'))
            ++at;
        if (end - at > 4 && ToLower(code.substr(at, 4)) == "sub ") {
            at += 4;
            while (at < end && code[at] == ' ')
                ++at;
            size_t stop = at;
            while (stop < end && code[stop] != '(' && code[stop] != ' ')
                ++stop;
            if (stop > at)
                names.push_back(code.substr(at, stop - at));
        }
        line = end + 2;
    }
    return names;
}

int32_t MacroReply(uint32_t engineResult)
{
    switch (engineResult) {
    case 0: return 0;
    case 0xA001F20Eu: return kMacroBusy;
    case 0xA001F20Fu: return kMacroRecording;
    case 0xA001F200u: return kMacroInvalidItem;
    case 0xA001A104u: return kMacroInvalidFile;
    case 0xA001F104u: return kMacroAborted;
    default: return kMacroSyntax;
    }
}

// A field of letters or text up to the next backslash; false without one.
bool TextField(std::string_view text, size_t& cursor, std::string& field)
{
    const size_t end = text.find('\\', cursor);
    if (end == std::string_view::npos)
        return false;
    field.assign(text.substr(cursor, end - cursor));
    cursor = end + 1;
    return true;
}

// "hh:mm:ss:ff" packed as hours<<24 | minutes<<16 | seconds<<8 | frames.
bool ParseTimeCode(const std::string& text, int32_t& value)
{
    unsigned parts[4] = {};
    char extra = 0;
    if (std::sscanf(text.c_str(), "%2u:%2u:%2u:%2u%c", &parts[0], &parts[1], &parts[2], &parts[3], &extra) != 4)
        return false;
    value = static_cast<int32_t>(parts[0] << 24 | parts[1] << 16 | parts[2] << 8 | parts[3]);
    return true;
}

bool ParseTimeValue(const std::string& text, int32_t& value)
{
    static const char kLetters[] = {'B', 'R', 'P', 'N', 'F', 'E'};
    if (text.size() == 1) {
        for (int i = 0; i < 6; ++i)
            if (std::toupper(static_cast<unsigned char>(text[0])) == kLetters[i]) {
                value = -(i + 1);
                return true;
            }
    }
    size_t cursor = 0;
    const std::string field = text + "\\";
    return ParseIntField(field, cursor, value) && cursor == field.size();
}

} // namespace

int32_t CVLCmdProcess::DoMessageDir(std::string_view text)
{
    if (text.empty() || text == "\\" || text == "\\\\") {
        Log(7, "VLStatus", "M cmd: Incomplete cmd.  psCmdM=<" + std::string(text) + ">");
        return kBadFormat;
    }
    return SetMessageDirectoryFromCommand(text);
}

int32_t CVLCmdProcess::SetMessageDirectoryFromCommand(std::string_view text)
{
    size_t end = text.find(static_cast<char>(kPathEnd));
    if (end == std::string_view::npos)
        end = TextEnd(text);
    std::string stored(text.substr(0, end));
    if (stored.empty())
        return kDirectoryNotFound;
    if (stored.size() >= 2 && std::isalpha(static_cast<unsigned char>(stored[0])) && stored[1] != ':')
        stored.insert(1, 1, ':');
    else if (stored.size() == 1 && std::isalpha(static_cast<unsigned char>(stored[0])))
        stored += ':';
    const std::string local = orvia::ServiceOrDefault<orvia::PathService>().ToLocal(orvia::Cp1252ToUtf16(stored));
    if (!IsFolder(local))
        return kDirectoryNotFound;
    const bool inside = m_messageRoots.With([&](const MessageRoots& roots) { return roots.Contains(local); });
    if (!inside) {
        Log(7, "VLStatus", "M cmd: refused " + local +
                               ": not inside the \"MESSAGES\" folder or a folder of \"Message Roots\"");
        return kIllegalFilename;
    }
    SetMessageDirectory(local);
    Log(1, "VLStatus", "M cmd: psCmdM=<" + std::string(text) + ">, MessageDir=" + local);
    return 0;
}

int32_t CVLCmdProcess::DoMacro(std::string_view text)
{
    // Macro code runs as ANSI text: a character received that it cannot hold
    // is refused.
    for (char16_t c : WideOf(text))
        if (c >= 0x100 && orvia::UnicodeToCp1252(c) < 0)
            return kBadFormat;
    std::string code;
    for (char c : text.substr(0, TextEnd(text))) {
        if (c == '~')
            code += "\r\n";
        else
            code.push_back(c);
    }
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    if (mainFrame) {
        for (const std::string& name : DeclaredProcedures(code))
            if (mainFrame->HasMacro(name))
                return kMacroDuplicate;
    }
    if (code.empty())
        return kMissingMacroCode;
    if (!mainFrame)
        return kMacroAborted;
    return MacroReply(mainFrame->RunMacro(code));
}

int32_t CVLCmdProcess::DoRepeat()
{
    if (!m_connection)
        return kBadFormat;
    // A command from automation is answered on no connection, its repeat
    // included.
    if (!m_noReply)
        SendBytes(m_connection, LastTransmitted());
    return -1;
}

int32_t CVLCmdProcess::DoExternalUpdate(std::string_view text)
{
    std::vector<int32_t> fields;
    size_t at = 0;
    while (at < m_xFields.size()) {
        size_t next = m_xFields.find('\\', at);
        if (next == std::string::npos)
            next = m_xFields.size();
        if (next > at)
            fields.push_back(std::atoi(m_xFields.substr(at, next - at).c_str()));
        at = next + 1;
    }
    const uint32_t timeout = fields.empty() ? kUpdateWithoutFieldsMs : kPerFieldUpdateMs * static_cast<uint32_t>(fields.size());
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    if (!mainFrame)
        return kTimedOut;
    const std::u16string update = WideOf(text);
    intptr_t result = 0;
    if (!mainFrame->ExternalUpdate(update, fields, timeout, &result))
        return kTimedOut;
    return static_cast<int32_t>(result);
}

int32_t CVLCmdProcess::DoStatusCommand(std::string_view text)
{
    if (!orvia::Service<orvia::IRemoteMainFrame>())
        return kInvalidOperation;
    size_t cursor = 0;
    while (cursor < text.size() && text[cursor] == '\\')
        ++cursor;
    int32_t command = 0;
    if (cursor >= text.size() || !ParseIntField(text, cursor, command) || cursor >= text.size())
        return kBadFormat;
    switch (command) {
    case 0:
        SendAck();
        SendVReply(0, 0);
        return -1;
    case 1:
    case 2:
        if (const int32_t result = DoEffectCommand(command, text, cursor); result != 0)
            return result;
        SendAck();
        SendVReply(command, 0);
        return -1;
    case 5: return DoFiveCommand(text, cursor);
    case 6: return DoFrameBufferCommand(text, cursor);
    case 7: return DoSevenCommand(text, cursor);
    case 8: return DoDeviceCommand(text, cursor);
    default:
        return kInvalidOperation;
    }
}

int32_t CVLCmdProcess::DoFiveCommand(std::string_view text, size_t cursor)
{
    orvia::IRemoteMainFrame& mainFrame = *orvia::Service<orvia::IRemoteMainFrame>();
    int32_t sub = 0;
    if (!ParseIntField(text, cursor, sub))
        return kBadFormat;
    std::string field;
    int32_t number = 0;
    switch (sub) {
    case 3:
    case 13:
    case 14:
        return DoReadAndPlayCommand(sub, text, cursor);
    case 8:
        if (!TextField(text, cursor, field) || field.empty())
            return kIllegalFilename;
        return ReadMessageKind(BuildMessagePath(field)) == MessageKind::Unreadable ? kMessageNotFound : 0;
    case 15: {
        if (!ParseIntField(text, cursor, number))
            return kBadFormat;
        orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
        if (buffers) {
            if (number < 0 || (number == 0 && buffers->Count() > 1))
                number = buffers->CurrentNumber();
            buffers->ReleasePause(number);
        }
        SendAck();
        SendVReply(5, 0);
        return -1;
    }
    case 16:
        if (!ParseIntField(text, cursor, number))
            return kBadFormat;
        if (const intptr_t answer = mainFrame.CheckWarningNumbers(0, number); answer != 0)
            return static_cast<int32_t>(answer);
        SendAck();
        SendVReply(5, 0);
        return -1;
    case 17:
        if (!TextField(text, cursor, field) || (field != "S" && field != "L"))
            return kBadFormat;
        mainFrame.SetSaveLoadLetter(field[0]);
        return 0;
    default:
        return kInvalidOperation;
    }
}

int32_t CVLCmdProcess::DoReadAndPlayCommand(int32_t subCommand, std::string_view text, size_t cursor)
{
    int32_t user = 0;
    if (!ParseIntField(text, cursor, user) || (user != 1 && user != 2))
        return kBadUserId;
    int32_t frameBuffer = 0;
    if (!ParseIntField(text, cursor, frameBuffer) || ValidateFrameBufferId(frameBuffer, true) < 0)
        return kBadFrameBufferId;
    std::string file;
    if (!TextField(text, cursor, file) || file.empty())
        return kIllegalFilename;
    int32_t display = 0;
    const bool displayRead = ParseIntField(text, cursor, display);
    // The data is the rest of the command: every field value after the flag.
    const size_t dataStart = cursor;
    std::string firstValue;
    if (!displayRead || display < 0 || display > 1 || !TextField(text, cursor, firstValue)) {
        SendVReply(5, kBadDisplayFlag);
        return -1;
    }
    m_userId = user;
    m_readMode = m_requestExternal ? (subCommand == 14 ? 1 : 0) : (subCommand == 14 ? 1 : 2);
    SendAck();
    orvia::RemotePlayRecord record;
    record.path = BuildMessagePath(file);
    record.data = std::string(text.substr(dataStart));
    record.waitExternal = subCommand == 14;
    record.display = display == 1;
    record.frameBuffer = frameBuffer;
    record.subCommand = subCommand;
    return PlayRecord(record);
}

int32_t CVLCmdProcess::PlayRecord(orvia::RemotePlayRecord& record)
{
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    if (!mainFrame || !buffers) {
        SendVReply(record.subCommand, kNoMainWindow);
        return -1;
    }
    if (!buffers->Exists(record.frameBuffer))
        record.frameBuffer = buffers->CurrentNumber();
    if (record.frameBuffer < 0 || !buffers->Exists(record.frameBuffer)) {
        SendVReply(record.subCommand, kBadFrameBufferId);
        return -1;
    }
    if (!WaitBeforeRead(record.frameBuffer, m_connection)) {
        SendVReply(record.subCommand, kTimedOut);
        return -1;
    }
    const bool post = m_requestExternal || mainFrame->ModalPromptOpen();
    record.port = PortNumberOf(m_connection);
    if (mainFrame->ReadAndPlay(record, post) == 0) {
        SendVReply(record.subCommand, MainFrameBusy(*mainFrame) ? kTimedOut : kMessageNotFound);
        return -1;
    }
    if (post)
        return -1;
    WaitInSteps([&] { return !buffers->IsLoading(record.frameBuffer); }, m_playDoneLimitMs.load(), kLoadPoll,
                m_connection);
    const int32_t reply = m_diagnosticResponse ? kDiagnosticSceneBase + buffers->ShownScene(record.frameBuffer)
                                               : record.subCommand;
    SendVReply(reply, 0);
    return -1;
}

bool CVLCmdProcess::MainFrameBusy(orvia::IRemoteMainFrame& mainFrame)
{
    return mainFrame.ModalPromptOpen() || mainFrame.IsLoadingMessage();
}

int32_t CVLCmdProcess::DoFrameBufferCommand(std::string_view text, size_t cursor)
{
    int32_t frameBuffer = 0;
    if (!ParseIntField(text, cursor, frameBuffer) || ValidateFrameBufferId(frameBuffer, true) < 0)
        return kBadFrameBufferId;
    int32_t flag = 0;
    ParseIntField(text, cursor, flag);
    SendAck();
    const int32_t result = PlayAndTrack(frameBuffer, flag == 0);
    if (result != 0) {
        orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
        SendVReply(6, mainFrame && MainFrameBusy(*mainFrame) ? kTimedOut : result);
    }
    return -1;
}

// The take of V 6. While it waits for the play to end the command lock is
// given up, so that other commands run during the play; the reply goes to the
// connection that sent the command. A scene the automation subsystem gives a
// proxy for is tracked until it no longer plays; otherwise the frame
// buffer's play-done state is awaited. Then the output settles for
// kSettleFrames plus the scene's extra frames before the one V reply. On the
// user-interface thread (telnet served there) the wait keeps that thread's
// event loop turning; the session's next input waits in its socket until the
// reply, as it does on a telnet thread.
int32_t CVLCmdProcess::PlayAndTrack(int32_t frameBuffer, bool wait)
{
    orvia::IRemoteMainFrame* mainFrame = orvia::Service<orvia::IRemoteMainFrame>();
    std::shared_ptr<orvia::IRemoteTrackedScene> scene;
    if (orvia::IRemoteScenePlays* plays = orvia::Service<orvia::IRemoteScenePlays>())
        scene = plays->TrackScene(frameBuffer);
    orvia::RemoteReadRequest request;
    request.frameBuffer = frameBuffer;
    if (!mainFrame || !mainFrame->PlayFrameBuffer(request))
        return kFrameBufferNotFound;
    if (!wait)
        return 0;
    const int32_t extraFrames = scene ? scene->ExtraFrames() : 0;
    IVLConnection* connection = m_connection;
    const bool noReply = m_noReply;
    const uint64_t entry = m_trackedPlays.Add(scene);
    m_commandLock.unlock();
    const bool finished =
        entry != 0 ? WaitForTrackedPlay(entry, connection) : WaitForPlayDone(frameBuffer, connection);
    if (finished)
        SettleAfterPlay(frameBuffer, extraFrames, connection);
    m_commandLock.lock();
    m_noReply = noReply;
    if (!finished)
        return kTimedOut;
    if (m_trackedPlays.Enabled())
        SendVReply(m_diagnosticResponse && scene ? scene->SceneNumber() : frameBuffer, 0, connection);
    return 0;
}

bool CVLCmdProcess::WaitForTrackedPlay(uint64_t entry, const IVLConnection* connection)
{
    const auto ended = [&] {
        m_trackedPlays.Examine();
        return !m_trackedPlays.Contains(entry);
    };
    if (WaitInSteps(ended, m_playDoneLimitMs.load(), kPlayPoll, connection))
        return true;
    m_trackedPlays.Remove(entry);
    return false;
}

uint32_t CVLCmdProcess::SettleDelayMs(int32_t extraFrames, double frameRate)
{
    const double frames = static_cast<double>(kSettleFrames) + static_cast<double>(extraFrames);
    if (!(frameRate > 0.0) || frames <= 0.0)
        return 0;
    const double milliseconds = std::round(frames * 1000.0 / frameRate);
    constexpr double kLongest = static_cast<double>(std::numeric_limits<uint32_t>::max());
    return static_cast<uint32_t>(std::min(milliseconds, kLongest));
}

// Waits in steps, so that a shutdown or the connection's stop ends the
// settle time too.
void CVLCmdProcess::SettleAfterPlay(int32_t frameBuffer, int32_t extraFrames, const IVLConnection* connection)
{
    orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
    const uint32_t delay = SettleDelayMs(extraFrames, buffers ? buffers->FrameRate(frameBuffer) : 0.0);
    Log(1, "VLStatus", "VL Play of FB" + std::to_string(frameBuffer) + " settles for " + std::to_string(delay) + " ms");
    WaitInSteps([] { return false; }, delay, kPlayPoll, connection);
}

size_t CVLCmdProcess::TrackPlays()
{
    return m_trackedPlays.Examine();
}

size_t CVLCmdProcess::ForgetTrackedPlays()
{
    return m_trackedPlays.Forget();
}

void CVLCmdProcess::EndPlayTracking()
{
    m_trackedPlays.Close();
}

int32_t CVLCmdProcess::DoSevenCommand(std::string_view text, size_t cursor)
{
    orvia::IRemoteMainFrame& mainFrame = *orvia::Service<orvia::IRemoteMainFrame>();
    std::string letter;
    if (!TextField(text, cursor, letter) || letter.size() != 1)
        return kBadFormat;
    int32_t number = 0;
    std::string field;
    switch (std::toupper(static_cast<unsigned char>(letter[0]))) {
    case 'B':
        if (!ParseIntField(text, cursor, number))
            return kBadFormat;
        if (const intptr_t answer = mainFrame.CheckWarningNumbers(0, number); answer != 0)
            return static_cast<int32_t>(answer);
        break;
    case 'M':
        if (!ParseIntField(text, cursor, number))
            return kBadFormat;
        mainFrame.CheckWarningNumbers(1, number);
        break;
    case 'L': {
        if (!TextField(text, cursor, field) || field.empty())
            return kBadFormat;
        if (ReadMessage(BuildMessagePath(field)) != 0)
            return kMessageNotFound;
        break;
    }
    case 'P': {
        orvia::RemoteReadRequest request;
        request.frameBuffer = -1;
        request.value3 = -1;
        mainFrame.PostReadRequest(request);
        break;
    }
    case 'T': {
        std::string kind;
        if (!TextField(text, cursor, kind) || kind.size() != 1 || !TextField(text, cursor, field))
            return kBadFormat;
        static const std::string kKinds = "FKST";
        const size_t kindValue = kKinds.find(static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0]))));
        if (kindValue == std::string::npos)
            return kBadFormat;
        int32_t value = 0;
        if (!(kindValue == 3 ? ParseTimeCode(field, value) : ParseTimeValue(field, value)))
            return kBadFormat;
        // The canvas view refuses with -1, which as a command result would
        // mean "no reply": the refusal is answered as an invalid operation.
        if (const intptr_t answer = mainFrame.GoToFrame(static_cast<int32_t>(kindValue), value); answer != 0)
            return answer == -1 ? kInvalidOperation : static_cast<int32_t>(answer);
        break;
    }
    case 'E': {
        int32_t frameBuffer = 0;
        if (!ParseIntField(text, cursor, frameBuffer) || (frameBuffer != 1 && frameBuffer != 2))
            return kBadFrameBufferId;
        if (const int32_t result = DoEffectCommand(frameBuffer, text, cursor); result != 0)
            return result;
        break;
    }
    default:
        return kBadFormat;
    }
    SendAck();
    SendVReply(7, 0);
    return -1;
}

// The effect record: a kind letter and a first value; then (except for U) a
// flag 0 or 1, a mode 0 to 3, three values and the kind's further values.
int32_t CVLCmdProcess::DoEffectCommand(int32_t frameBuffer, std::string_view text, size_t cursor)
{
    struct Kind
    {
        char letter;
        int32_t further;
    };
    static constexpr Kind kKinds[] = {{'U', 0}, {'A', 0}, {'X', 0}, {'L', 0}, {'M', 0}, {'P', 0}, {'R', 0},
                                      {'T', 2}, {'V', 0}, {'Z', 1}, {'F', 2}, {'S', 1}, {'C', 0}};
    static constexpr int32_t kModes[] = {0, 3, 4, 6};
    std::string letter;
    if (!TextField(text, cursor, letter) || letter.size() != 1)
        return kBadFormat;
    orvia::RemoteEffectRecord record;
    record.frameBuffer = frameBuffer;
    record.kind = -1;
    for (int32_t i = 0; i < 13; ++i)
        if (kKinds[i].letter == std::toupper(static_cast<unsigned char>(letter[0])))
            record.kind = i;
    if (record.kind < 0 || !ParseIntField(text, cursor, record.firstValue))
        return kBadFormat;
    if (record.kind != 0) {
        int32_t flag = 0;
        int32_t mode = 0;
        if (!ParseIntField(text, cursor, flag) || flag < 0 || flag > 1 || !ParseIntField(text, cursor, mode) ||
            mode < 0 || mode > 3)
            return kBadFormat;
        record.flag = flag == 1;
        record.mode = kModes[mode];
        for (int32_t& value : record.values)
            if (!ParseIntField(text, cursor, value))
                return kBadFormat;
        record.furtherCount = kKinds[record.kind].further;
        for (int32_t i = 0; i < record.furtherCount; ++i)
            if (!ParseIntField(text, cursor, record.further[i]))
                return kBadFormat;
    }
    return orvia::Service<orvia::IRemoteMainFrame>()->SendEffect(record);
}

// V 8: device values for frame buffer 1 or 2. A count of 0 sends an empty
// record; otherwise four numbers and up to 255 values go to the frame
// buffer's device, which must accept them (V error 105 without one).
int32_t CVLCmdProcess::DoDeviceCommand(std::string_view text, size_t cursor)
{
    orvia::RemoteDeviceValues values;
    if (!ParseIntField(text, cursor, values.frameBuffer) || (values.frameBuffer != 1 && values.frameBuffer != 2))
        return kBadFrameBufferId;
    if (!ParseIntField(text, cursor, values.count))
        return kBadFormat;
    if (values.count != 0) {
        for (int32_t& number : values.numbers)
            if (!ParseIntField(text, cursor, number))
                return kBadFormat;
        int32_t value = 0;
        while (values.values.size() < orvia::RemoteDeviceValues::kMostValues && ParseIntField(text, cursor, value))
            values.values.push_back(value);
        orvia::IRemoteFrameBuffers* buffers = orvia::Service<orvia::IRemoteFrameBuffers>();
        const int32_t check = buffers ? buffers->PrepareDeviceValues(values) : kNoMainWindow;
        if (check != 0) {
            SendVReply(8, check);
            return -1;
        }
    }
    if (!orvia::Service<orvia::IRemoteMainFrame>()->SendDeviceValues(values)) {
        SendVReply(8, kNoMainWindow);
        return -1;
    }
    SendAck();
    SendVReply(8, 0);
    return -1;
}
