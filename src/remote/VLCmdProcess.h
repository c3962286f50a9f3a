#pragma once

// CVLCmdProcess: the one remote command processor of the process. Every
// connection feeds it through Receive with its own command buffer; each
// complete command is checked (frame, checksum, machine ID), run by its
// letter under the processor's lock and answered on the connection it came
// on: "*" CR LF, or "0000%x" CR LF with the error code.
//
// Commands run one at a time (the command lock is held for the whole of a
// command, recursively for the same thread). What they do to documents and
// to what is on air goes through IRemoteMainFrame and IRemoteFrameBuffers;
// every wait for a frame buffer is made in steps, ends at the play-done
// limit (answered 0x41CD) and at Shutdown.
//
// Lock order: the command lock, then whatever the main frame takes.

#include "remote/CommandBuffer.h"
#include "remote/MessageRoots.h"
#include "remote/TrackedPlays.h"
#include "platform/threads/Guarded.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class IVLConnection;

namespace orvia {
class IRemoteMainFrame;
class IRemoteFrameBuffers;
struct RemotePlayRecord;
}

class CVLCmdProcess
{
public:
    // Processor states.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kParsing = 1;
    static constexpr int32_t kAwaitingUpdate = 2;

    // The default time a command waits for a frame buffer to finish playing.
    static constexpr uint32_t kDefaultPlayDoneLimitMs = 30000;

    CVLCmdProcess();
    virtual ~CVLCmdProcess();
    CVLCmdProcess(const CVLCmdProcess&) = delete;
    CVLCmdProcess& operator=(const CVLCmdProcess&) = delete;

    // --- settings -----------------------------------------------------------
    void SetMachineCode(int32_t code) { m_machineCode = code; }
    int32_t MachineCode() const { return m_machineCode; }
    void SetRequestExternalData(bool on) { m_requestExternal = on; }
    bool RequestExternalData() const { return m_requestExternal; }
    void SetEmbeddedCommands(bool on) { m_embeddedCommands = on; }
    bool EmbeddedCommands() const { return m_embeddedCommands; }
    // "VL.FlexibleTemplates" (on unless automation turns it off): a template
    // data message's description is searched for by its name.
    void SetFlexibleTemplates(bool on) { m_flexibleTemplates = on; }
    bool FlexibleTemplates() const { return m_flexibleTemplates; }
    void SetProEvents(bool on) { m_proEvents = on; }
    bool ProEvents() const { return m_proEvents; }
    void SetDiagnosticResponse(bool on) { m_diagnosticResponse = on; }
    void SetRecallKeys(int32_t recallKeys, int32_t keypadPort);
    int32_t RecallKeys() const { return m_recallKeys; }
    int32_t RecallKeysPort() const { return m_recallKeysPort; }
    // The number of the message the main frame read last (-1 before any),
    // which the recall keypad shows after its read keys.
    void SetLastLoadedNumber(int32_t number) { m_lastLoadedNumber = number; }
    int32_t LastLoadedNumber() const { return m_lastLoadedNumber; }
    // Connections carry UTF-16LE instead of bytes: commands are received as
    // characters and replies are sent as UTF-16LE.
    void SetUnicodeIO(bool on) { m_unicodeIO = on; }
    bool UnicodeIO() const { return m_unicodeIO; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool Enabled() const { return m_enabled; }
    // The folder of the message numbers (a local folder; empty: file names only).
    void SetMessageDirectory(const std::string& folder);
    std::string MessageDirectory() const;
    // The folders the M command may move the message directory into; M
    // answers 0x200C for any other folder and the directory stays.
    void SetMessageRoots(MessageRoots roots);
    // The settings taken again: the message directory becomes `messageFolder`
    // with a trailing separator, the user id -1 when `clearUser`, and "Xmit
    // Pro Events" `proEvents`; then the options are logged.
    void Reset(bool clearUser, const std::string& messageFolder, bool proEvents);
    // Logs the options (`options`) or the message directory, only while the
    // interface is enabled.
    void LogSettings(bool options) const;
    // How long a command waits for a frame buffer's play to end.
    void SetPlayDoneLimit(uint32_t milliseconds) { m_playDoneLimitMs = milliseconds; }
    uint32_t PlayDoneLimit() const { return m_playDoneLimitMs; }
    // The frames an output settles after a tracked play before its V reply,
    // beyond the scene's extra frames.
    static constexpr int32_t kSettleFrames = 12;
    // (kSettleFrames + extraFrames) frames at `frameRate`, rounded to
    // milliseconds; 0 for an unknown rate or no frames.
    static uint32_t SettleDelayMs(int32_t extraFrames, double frameRate);
    // Examines the tracked plays (the application's idle processing); the
    // number still in progress.
    size_t TrackPlays();
    // The canvas document closes: one last examination, then tracking ends
    // and V plays are no longer answered by a V reply.
    void EndPlayTracking();
    // The tracked plays are dropped (their scenes changed hands: a scene an
    // output gave back or released); their commands answer, tracking goes
    // on. How many were dropped.
    size_t ForgetTrackedPlays();
    // Ends every wait of a running command (it answers 0x41CD) and refuses
    // new waits; the application calls it before it shuts down.
    void Shutdown() { m_shutdown = true; }
    bool ShuttingDown() const { return m_shutdown; }

    // --- receiving and dispatch -----------------------------------------------
    // Appends received bytes to the connection's buffer and runs each complete
    // command. Answers (commands seen << 16) | (commands that ran without error).
    // Whether a command of another thread runs now (holds the command lock).
    // Telnet served on the user-interface thread leaves its input waiting
    // then while a message load turns the loop: waiting for the lock inside
    // the turn would hold the load until that command ended.
    bool CommandRunsOnAnotherThread() const;
    uint32_t Receive(const char* data, size_t length, CCommandBuffer& buffer, IVLConnection* connection);
    // Runs one framed command and answers it on `connection` unless `noReply`
    // (commands from automation and embedded commands). Answers 0 or the
    // error code.
    int32_t Dispatch(std::string_view command, IVLConnection* connection, bool noReply);
    // The same for a command received as UTF-16 (Unicode I/O): it runs as
    // its characters narrowed to the ANSI code page, and the template data
    // commands take their texts from the characters themselves.
    int32_t DispatchWide(std::u16string_view command, IVLConnection* connection, bool noReply);

    int32_t State() const { return m_state; }

    // The last command received and the last text sent, with their times
    // (seconds since the epoch); recorded only when the command lock is free.
    struct Record
    {
        std::string text;
        int64_t time = 0;
    };
    Record LastInput() const;
    Record LastOutput() const;
    // Records a text a connection sent of its own (the telnet greeting) as
    // the last output, when the command lock is free.
    void RecordOutput(const std::string& text);
    // The last transmitted text with its CR LF, which Q repeats.
    std::string LastTransmitted() const;

    // --- replies (on the connection of the running command) -------------------
    // "*" on the connection, the completion status and its log line; a
    // command from automation gets none of them.
    void SendAck();
    int32_t SendError(int32_t code);
    void SendVReply(int32_t subCommand, int32_t errorCode, IVLConnection* connection = nullptr);
    // The V reply's text without its checksum: "*V\<sub>\\" for success,
    // "V\<sub>\0000<error>\\" for an error.
    static std::string VReplyLine(int32_t subCommand, int32_t errorCode);
    // The number of a connection as replies sent later name it: 0 the telnet
    // session, n serial port n ("VL-n").
    static int32_t PortNumberOf(const IVLConnection* connection);
    // Whether the main frame cannot take a read, take or erase now: a modal
    // prompt is open or a message load runs. A refused command is answered
    // busy (0x41CD), not "not found".
    static bool MainFrameBusy(orvia::IRemoteMainFrame& mainFrame);
    // Sends a text with its checksum and CR LF on `connection` (the running
    // command's when null); false when there is none or it failed.
    bool SendWithChecksum(std::string text, IVLConnection* connection = nullptr);

    // --- X command (a request for external data) ------------------------------
    void BeginXCommand(int32_t number, const std::string& name);
    void AddXField(int32_t fieldNumber, const std::string& text);
    void AddXText(const std::string& text);
    // Sends the X command on `connection`; true when sent (the processor then
    // waits for the R command).
    bool SendXCommand(IVLConnection* connection);
    // The same through a sender of the finished text (checksum and CR LF
    // included); an empty sender is no connection.
    using XTransmitter = std::function<bool(const std::string& text)>;
    bool SendXCommand(const XTransmitter& transmit);
    // The connection the last command came on: 0 the telnet session, n
    // serial port n (where a request for external data goes).
    int32_t LastCommandPort() const { return m_lastCommandPort.load(); }
    // The read mode of the running or last read command: 0 ordinary, 1 and 2
    // (a read that is not to wait for the external update).
    int32_t ReadMode() const { return m_readMode.load(); }
    // Ends an external-update wait (R received, another command, cancel).
    void ClearExternalWait();
    // The message number the awaited R command must carry (set by
    // BeginXCommand); -1 once it was served.
    int32_t PendingUpdateNumber() const { return m_pendingUpdateNumber.load(); }
    void SetPendingUpdateNumber(int32_t number) { m_pendingUpdateNumber.store(number); }

    // --- handlers (the text after the command letter and its separator) -------
    int32_t DoKeys(std::string_view keys);
    int32_t DoWriteTemplateData(std::string_view text);
    int32_t DoTemplateField(int32_t mode, std::string_view text);
    int32_t DoMessageDir(std::string_view text);
    int32_t DoMacro(std::string_view text);
    int32_t DoRepeat();
    int32_t DoExternalUpdate(std::string_view text);
    int32_t DoStatusCommand(std::string_view text);

    // The path of a message field: 1 to 8 digits become "%08d.orv" in the
    // message folder; other text gets the folder and ".orv" where it has none.
    std::string BuildMessagePath(std::string_view field) const;

    // A frame-buffer number of a command field, or -1 (the manager's rules).
    int32_t ValidateFrameBufferId(int32_t number, bool strict) const;

private:
    int32_t DispatchCommand(std::string_view command, std::u16string_view wide, IVLConnection* connection,
                            bool noReply);
    // The characters of `part` (a piece of the running command's body): as
    // received when the command came as UTF-16, else its bytes read in the
    // ANSI code page.
    std::u16string WideOf(std::string_view part) const;
    int32_t RunCommand(char letter, std::string_view body);
    int32_t ReadMessage(const std::string& numberText);
    // Waits in steps until frame buffer `number` is no longer busy; false when
    // the limit passed, the processor shuts down or `connection` (the
    // command's) closes.
    bool WaitForPlayDone(int32_t number, const IVLConnection* connection);
    // The wait of a read into frame buffer `number`: for its play-done
    // event, unless the buffer reads while its output plays (an overlay
    // output); false as WaitForPlayDone.
    bool WaitBeforeRead(int32_t number, const IVLConnection* connection);
    // Waits until `done`, checking every `step`; false at `limitMs`, at
    // shutdown or once `connection` closes. On the user-interface thread its
    // messages and Qt events keep flowing meanwhile (a telnet session served
    // there, the main frame's own work).
    bool WaitInSteps(const std::function<bool()>& done, uint32_t limitMs, std::chrono::milliseconds step,
                     const IVLConnection* connection) const;
    int32_t SetMessageDirectoryFromCommand(std::string_view path);
    int32_t UpdateObjectText(std::string_view text);
    int32_t ChangeWideTemplateField(const std::string& path, const std::string& file, int32_t field, int32_t mode,
                                    const std::u16string& newField);
    int32_t PlayRecord(orvia::RemotePlayRecord& record);
    int32_t PlayAndTrack(int32_t frameBuffer, bool wait);
    // Polls until the tracked entry is gone (its scene no longer plays);
    // false at the play-done limit or at shutdown, the entry then dropped.
    bool WaitForTrackedPlay(uint64_t entry, const IVLConnection* connection);
    void SettleAfterPlay(int32_t frameBuffer, int32_t extraFrames, const IVLConnection* connection);
    int32_t DoReadAndPlayCommand(int32_t subCommand, std::string_view text, size_t cursor);
    int32_t DoFrameBufferCommand(std::string_view text, size_t cursor);
    int32_t DoFiveCommand(std::string_view text, size_t cursor);
    int32_t DoSevenCommand(std::string_view text, size_t cursor);
    int32_t DoEffectCommand(int32_t frameBuffer, std::string_view text, size_t cursor);
    int32_t DoDeviceCommand(std::string_view text, size_t cursor);
    int32_t KeyFrameBufferField(std::string_view keys, size_t& cursor, bool strict);
    int32_t DoShiftedKey(std::string_view keys, size_t& cursor, orvia::IRemoteMainFrame& mainFrame);
    int32_t SelectFrameBufferKey(std::string_view keys, size_t& cursor, orvia::IRemoteMainFrame& mainFrame);
    bool Transmit(const std::string& text, IVLConnection* connection);
    void RecordInput(std::string_view command);
    uint32_t ReceiveWide(const char* data, size_t length, CCommandBuffer& buffer, IVLConnection* connection);
    void RunReceived(std::string_view command, std::u16string_view wide, IVLConnection* connection, uint32_t& commands,
                     uint32_t& succeeded);
    void ReportOverflow(IVLConnection* connection);
    void FinishReceive(const char* channel, uint32_t commands, uint32_t succeeded, size_t index);
    // Sends bytes on `connection`, as UTF-16LE in Unicode mode.
    bool SendBytes(IVLConnection* connection, const std::string& bytes);
    void Log(int32_t level, const char* channel, const std::string& text) const;

    // Guards one command at a time: the running command's connection and
    // no-reply flag, the X command and the processor's state changes.
    mutable std::recursive_mutex m_commandLock;

    std::atomic<int32_t> m_state{kIdle};
    std::atomic<int32_t> m_machineCode{-1};
    std::atomic<bool> m_requestExternal{false};
    std::atomic<bool> m_embeddedCommands{true};
    std::atomic<bool> m_flexibleTemplates{true};
    std::atomic<bool> m_proEvents{false};
    std::atomic<bool> m_diagnosticResponse{false};
    std::atomic<int32_t> m_recallKeys{0};
    std::atomic<int32_t> m_recallKeysPort{1};
    std::atomic<int32_t> m_lastLoadedNumber{-1};
    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_unicodeIO{false};
    std::atomic<bool> m_shutdown{false};
    std::atomic<uint32_t> m_playDoneLimitMs{kDefaultPlayDoneLimitMs};
    CTrackedPlays m_trackedPlays;

    // The message folder and the roots it may move in: each read and written
    // under its own lock (the connections' threads and the main frame's).
    orvia::Guarded<std::string> m_messageDirectory;
    orvia::Guarded<MessageRoots> m_messageRoots;
    // The running command's connection and no-reply flag (under the command lock).
    IVLConnection* m_connection = nullptr;
    bool m_noReply = false;
    // The running command's body, and its characters when it came as UTF-16
    // (under the command lock).
    std::string_view m_body;
    std::u16string m_wideBody;
    std::atomic<int32_t> m_readMode{0};
    std::atomic<int32_t> m_lastCommandPort{0};
    std::atomic<int32_t> m_userId{-1};
    std::string m_xCommand;
    std::string m_xFields;
    std::atomic<int32_t> m_pendingUpdateNumber{-1};

    // The last input, last output and last transmitted text, for the
    // diagnostic replies (read from other threads).
    orvia::Guarded<Record> m_lastInput;
    orvia::Guarded<Record> m_lastOutput;
    orvia::Guarded<std::string> m_lastTransmitted;
};
