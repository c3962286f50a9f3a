#pragma once

// CBlixInterface: the channel to one older SD board. It holds the board's
// index, its booted and running state and its field memory, and sends the
// board's text commands: a backslash, a two-letter opcode, a backslash
// before each field and a closing backslash pair ("\PB\\", "\BL\20\\").
// Every command any part of the program gives an SD board goes through
// SendCommand, so the framing, the channel lock, the refusal while field
// playback runs and the log line are the same for all of them.
//
// Made by the SD-board frame buffer (CFrameBufferKor) when it opens; the
// first channel loads the board library (CSdBoardLibrary), the last one
// releases it. Log lines go to the channel "BLIXCmd" ("FB%d" is the owning
// frame buffer's number, or the board index without one); they are written
// only while the program's logging is on.
//
// Threads: the user-interface thread, and the playout thread during play.
// The channel lock (one for all boards) serialises every library call that
// writes, breaks, reads the information block or a buffer word, or locks
// field memory; replies, blits and field waits run without it.

#include "output/playout/PauseCheck.h"
#include "output/sdboard/SdBoardEntries.h"
#include "platform/threads/ThreadEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CWindow2D;

namespace orvia {

class CFieldWriter;
class CFrameBuffer;
class CMemorySrc;
class CSdBoardLibrary;

class CBlixInterface
{
public:
    // What the channel works with: the library's entries and its lock, the
    // clock it sleeps on, the command line ("-CC" cold start, "-CW" warm
    // boot) and the folders its boot images are looked for in. `library`
    // is the binding the channel holds while it lives (null: the entries
    // are someone else's).
    struct Environment
    {
        CSdBoardLibrary* library = nullptr;
        const CSdBoardEntries* entries = nullptr;
        std::mutex* channelLock = nullptr;
        std::function<void(int32_t milliseconds)> sleep;
        std::string commandLine;
        std::string programFolder;
        std::string libraryFolder;
    };

    // Product codes.
    static constexpr int32_t kProductSd = 2048, kProductSd64 = 2304, kProductSd64a = 2384, kProductSqueeze = 2816;
    // The frame-buffer option numbers the channel turns into commands.
    static constexpr int32_t kOption486Lines = 4, kOption576Lines = 5, kOptionBlanking = 16;
    // The picture lines of the two standards.
    static constexpr int32_t kLines525 = 486, kLines625 = 576;

    // On the process's board library (loaded when none is), the real clock
    // and the program's command line.
    CBlixInterface(CFrameBuffer* owner, int32_t board, bool lines625, const std::string& commandLine);
    CBlixInterface(CFrameBuffer* owner, int32_t board, bool lines625, Environment environment);
    virtual ~CBlixInterface();
    CBlixInterface(const CBlixInterface&) = delete;
    CBlixInterface& operator=(const CBlixInterface&) = delete;

    // The load's answer when this channel loaded the library (CSdBoardLibrary's codes).
    int32_t LoadResult() const { return m_loadResult; }
    bool IsLibraryLoaded() const;
    int32_t BoardCount() const;

    // ---- commands and replies ----
    bool SendCommand(const std::string& text);
    // Appends the board's waiting replies to *text, polling `tries` times.
    bool ReadResponse(std::string* text, int32_t tries);
    bool Break();
    bool GetInfo(bool* busy);
    bool WaitForIdle(int32_t milliseconds);
    bool WaitBufferWord(int32_t milliseconds);
    bool SendBgraMode();
    // A 720-wide picture to the board (shown unless `noDisplay`), or from it.
    bool WriteFrame(const uint32_t* pixels, bool noDisplay);
    bool ReadFrame(uint32_t* pixels);
    // A squeezeback slot's stored graphic to the board, `lines` picture lines
    // of 720 pixels (BlixInterfaceSqueeze.cpp); false without the blit entry.
    bool BlitSqueezeGraphic(const uint32_t* pixels, int32_t lines);
    // The board's graphics plane into `pixels` (`lines` lines of 720).
    bool ReadSqueezeGraphic(uint32_t* pixels, int32_t lines);
    bool CanBlit() const;
    // The squeeze program's two version characters ("%c-%c"): "\IR\\"
    // sent, the information block awaited (up to 10 reads 100 ms apart),
    // bytes 26 and 37 of buffer 11. Empty without the entries.
    std::string ReadSqueezeVersion();
    // Board option n with its value (the frame buffer's SetOption).
    bool ApplyOption(int32_t option, int32_t value);

    // ---- boot, close, identity ----
    bool Boot();
    bool Close();
    bool GetSerialNumber(std::string* text);
    std::string GetFirmwareVersion();
    // The product code, read from the library once; 0 when it cannot be read.
    int32_t GetProductCode();

    // ---- field memory ----
    bool PrepareFieldMemory();
    void ReleaseFieldMemory();
    bool LockFieldMemory(bool lock);
    bool WaitForField(int32_t frame, bool odd, int32_t milliseconds);
    int32_t FieldBufferCount() const { return m_fieldCount; }

    // ---- field-memory playback (BlixInterfaceFieldPlay.cpp) ----
    // A pause of the play the writer meets: its frame and whether it holds
    // (shown four more times before the pause handler is asked).
    struct FieldPause
    {
        int32_t frame = 0;
        bool hold = false;
        int32_t kind = 1;
        int32_t argument = 0;
    };
    // Asked by the writer at a pause: true when the pause is over. The
    // default asks the owning frame buffer's pause check.
    using PauseHandler = std::function<bool(const FieldPause& pause, bool first)>;
    static constexpr int32_t kNoFieldLimit = 2147483647;
    static constexpr int32_t kFieldWaitMs = 65;

    // The field writer exists (made parked, at time-critical priority).
    bool EnsureFieldThread();
    // Starts the board playing `frames` frames out of field memory (-1: no
    // limit); with `cueFirst` the first frame is in the field buffers
    // before the board is told.
    bool StartFieldPlayback(int32_t frames, bool cueFirst);
    bool StartPlay(int32_t frames, bool cueFirst);
    // The writer's pass: frames of `source` into the field buffers in step
    // with the board's fields; true when at least one frame was played.
    bool PlayFields(CMemorySrc* source, int32_t* played, bool pauseListOff);
    void AddPause(const FieldPause& pause);
    void ClearPauses();
    void SetPauseHandler(PauseHandler handler) { m_pauseHandler = std::move(handler); }
    void SetFieldSource(CMemorySrc* source, bool pauseListOff);
    CMemorySrc* GetFieldSource() const { return m_fieldSource.load(); }
    void SetFieldLimit(int32_t frames) { m_fieldLimit.store(frames); }
    int32_t GetFieldLimit() const { return m_fieldLimit.load(); }
    // Asks the writer to leave its pass at the next field.
    void StopFieldWriter() { m_fieldStop.store(true); }
    // Frames the writer's last pass played.
    int32_t GetPlayedFrames() const { return m_playedFrames.load(); }
    ThreadEvent& PlayComplete() { return m_playComplete; }
    ThreadEvent& CueComplete() { return m_cueComplete; }
    bool IsTransferPlaying() const { return m_transferPlaying; }
    void SetTransferPlaying(bool on) { m_transferPlaying = on; }

    // ---- the crawl and roll the board plays by itself (BlixInterfaceTransfer.cpp) ----
    // What the owner's scene holds: its first shown text window a roll (1)
    // or a crawl (2); else a flipbook (3), which the board cannot take; 0.
    static constexpr int32_t kTransferNone = 0, kTransferRoll = 1, kTransferCrawl = 2, kTransferFlipbook = 3;
    int32_t GetTransferKind() const;
    // Writes the scene's roll (kind 1) or crawl (kind 2) window as the
    // board's transfer files; *rate gets the scroll rate (it keeps the
    // caller's preset when the transfer stops short). The window, or null
    // when nothing was written (transfer/CrawlRollTransfer.h).
    CWindow2D* TransferCrawlRoll(int32_t kind, float* rate);
    // The owner's crawl or roll to the board: written, the message's frame
    // shown once under it (`renderOnce`, with `throughFieldMemory`), the
    // board told to scroll it. False when the scene holds none, or for a
    // flipbook ("Not enough memory to transfer entire animation!").
    bool TransferToBoard(bool throughFieldMemory, const std::function<bool(bool)>& renderOnce);
    // "\ME\RB\<rate>\L\[C:\File<b>]\<repeat>\\" (CB for a crawl),
    // once the play's start gate lets it go.
    bool StartTransferPlayback(float rate, int32_t kind);
    void StopTransferPlayback();

    // ---- GPI inputs ----
    // The board's GPI changes go to `onInputs` (the word of the pins that
    // changed), on the library's thread; null stops them. False without
    // the library's GPI entry.
    bool RegisterGpioInputs(std::function<void(uint32_t pins)> onInputs);

    // ---- state ----
    int32_t GetBoardIndex() const { return m_board; }
    bool IsBooted() const { return m_booted; }
    bool IsSqueezeBoard() const { return m_squeeze; }
    bool IsFieldPlaybackRunning() const { return m_fieldPlaybackRunning; }
    bool Is625Lines() const { return m_lines625; }
    CFrameBuffer* GetOwner() const { return m_owner; }
    void SetOwner(CFrameBuffer* owner) { m_owner = owner; }

    // The largest reply text kept from one read (longer ones are cut).
    static constexpr int32_t kMaxReplyBytes = 64 * 1024;

private:
    int32_t OwnerNumber() const;
    void LogCommand(const std::string& text, int32_t level) const;
    bool IsOptionValueIn(int32_t value, int32_t low, int32_t high) const { return value >= low && value <= high; }
    bool SendLineStandard(bool lines576);
    bool FindBootImage(const char* name, std::string* path) const;
    void Sleep(int32_t milliseconds) const;
    static void SignalField(void* context);
    static void SignalGpio(int32_t board, uint32_t pins, void* context);
    // The writer's body: one pass per resume.
    void RunWriterPass(bool deadlockFix);
    // Both fields of `frame`: waited for (a negative frame marks a wait
    // without a frame), the cue reported on the play's first.
    void WaitTwoFields(int32_t frame, int32_t played, bool* first);
    void EndFieldPass();
    // A start whose BA the board did not take: no writer pass is left to
    // use up frames, and play-complete is set again.
    void AbandonRefusedStart(bool cueFirst);
    bool IsOwnerAborted() const;
    bool AskPause(const FieldPause& pause, bool first);

    CFrameBuffer* m_owner;
    int32_t m_board;
    bool m_lines625;
    Environment m_environment;
    int32_t m_loadResult = 0;
    bool m_booted = false;
    std::atomic<bool> m_fieldPlaybackRunning{false};
    std::atomic<bool> m_transferPlaying{false};
    int32_t m_productCode = 0;
    bool m_squeeze = false;
    // Field memory.
    int32_t m_fieldCount = 0;
    uint32_t** m_fieldTable = nullptr;
    uint32_t m_fieldSize = 0;
    int32_t* m_frameTable = nullptr;
    intptr_t m_fieldHandle = 0;
    bool m_fieldsLocked = false;
    int32_t m_eventRegistration = 0;
    // The field event: signalled by the board at each field.
    std::mutex m_fieldLock; // guards m_fieldsSignalled
    std::condition_variable m_fieldSignal;
    int64_t m_fieldsSignalled = 0;
    // Field-memory playback.
    std::unique_ptr<CFieldWriter> m_writer;
    std::atomic<bool> m_fieldStop{false};
    std::atomic<int32_t> m_fieldLimit{0};
    std::atomic<int32_t> m_playedFrames{0};
    std::atomic<CMemorySrc*> m_fieldSource{nullptr};
    std::atomic<bool> m_pauseListOff{false};
    ThreadEvent m_playComplete{ThreadEvent::ResetMode::Manual, false};
    ThreadEvent m_cueComplete{ThreadEvent::ResetMode::Manual, false};
    mutable std::mutex m_pauseLock; // guards m_pauses
    std::deque<FieldPause> m_pauses;
    PauseHandler m_pauseHandler;
    PauseEntry m_askedEntry; // the pause the owner's check was handed, writer thread only
    std::mutex m_gpioLock; // guards m_gpioInputs, called on the library's thread
    std::function<void(uint32_t pins)> m_gpioInputs;
};

} // namespace orvia
