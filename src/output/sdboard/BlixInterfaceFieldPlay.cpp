// CBlixInterface: playback out of field memory. After the BA command the
// board shows one field buffer while the field writer fills the other, in
// step with the field event the board signals at every field.

#include "output/sdboard/BlixInterface.h"

#include "output/framebuffer/CaptureFrameItem.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/MemorySrc.h"
#include "output/sdboard/FieldWriter.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

constexpr int32_t kPlayLineWidth = 720;
constexpr int32_t kPlayLogOk = 1;
constexpr int32_t kPlayLogFailed = 7;
// A held pause shows its frame this many more times before it is asked.
constexpr int32_t kHeldPauseRepeats = 4;
// The waits that end a pass: one field on a 625-line board, two on a 525-line one.
constexpr int32_t kEndMark625 = -625;
constexpr int32_t kEndMark525 = -99999999;
constexpr int32_t kEndIdleMs = 50;
// A start that waits for the cue gives up after the preload's frames and this.
constexpr int32_t kCueWaitSlackMs = 1000;
constexpr int32_t kCueFrameMs = 40;
// How long a refused cue-first start waits for its writer to leave the pass.
constexpr uint32_t kRefusedPassEndMs = 1000;

} // namespace

bool CBlixInterface::EnsureFieldThread()
{
    if (m_writer)
        return true;
    const bool fix = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"),
                                                              QStringLiteral("BLIX_SYNC_DEADLOCK_FIX"), 0)
                     != 0;
    auto writer = std::make_unique<CFieldWriter>("BlixFields" + std::to_string(m_board),
                                                 [this, fix] { RunWriterPass(fix); });
    if (!writer->IsStarted())
        return false;
    m_writer = std::move(writer);
    return true;
}

void CBlixInterface::RunWriterPass(bool deadlockFix)
{
    // The starter reset play-complete before it resumed this pass.
    int32_t played = 0;
    PlayFields(m_fieldSource.load(), &played, m_pauseListOff.load());
    m_playComplete.Set();
    if (deadlockFix)
        m_cueComplete.Set();
}

void CBlixInterface::SetFieldSource(CMemorySrc* source, bool pauseListOff)
{
    m_fieldSource.store(source);
    m_pauseListOff.store(pauseListOff);
}

bool CBlixInterface::StartFieldPlayback(int32_t frames, bool cueFirst)
{
    if (!EnsureFieldThread())
        return false;
    if (m_fieldCount <= 0 && !PrepareFieldMemory())
        return false;
    m_fieldStop.store(false);
    m_fieldLimit.store(frames == -1 ? kNoFieldLimit : frames);
    bool busy = false;
    GetInfo(&busy);
    if (busy) {
        // Nobody waits for a pass that never runs.
        m_playComplete.Set();
        return false;
    }
    const int32_t fields = frames == -1 ? -1 : 2 * frames;
    const bool bgra = m_owner && m_owner->GetPixelFormat() == GL_BGRA;
    const std::string command = std::string(bgra ? "\\BA\\B" : "\\BA\\") + std::to_string(m_fieldCount) + "\\"
                                + std::to_string(fields) + "\\\\";
    // This play's pass is not complete before it has run: a waiter from
    // here on must not take the last pass's end for this one's.
    m_playComplete.Reset();
    m_playedFrames.store(0);
    if (!LockFieldMemory(true)) {
        m_playComplete.Set();
        return false;
    }
    if (m_frameTable)
        m_frameTable[0] = -1;
    if (cueFirst) {
        m_cueComplete.Reset();
        m_writer->Resume();
        // The first frame is in the field buffers once the cue is reported;
        // a writer that never reports it does not hold the start for ever.
        CMemorySrc* source = m_fieldSource.load();
        const int32_t preload = source ? source->GetTotalFrames() : 0;
        const uint32_t limit = static_cast<uint32_t>(preload * kCueFrameMs + kCueWaitSlackMs);
        if (!m_cueComplete.Wait(limit))
            CLogger::Instance().Log(kPlayLogFailed, "BLIXCmd", "FB%d cue not reported within %u ms", OwnerNumber(),
                                    limit);
    }
    const int32_t length = static_cast<int32_t>(command.size());
    int32_t written = 0;
    if (m_booted && m_environment.entries) {
        std::lock_guard lock(*m_environment.channelLock);
        written = m_environment.entries->Write(m_board, length, command.c_str());
    }
    LogCommand(command + (written == length ? " sent to FB" : " FAILED to FB") + std::to_string(OwnerNumber()),
               written == length ? kPlayLogOk : kPlayLogFailed);
    if (written != length) {
        AbandonRefusedStart(cueFirst);
        return false;
    }
    m_fieldPlaybackRunning.store(true);
    if (!cueFirst)
        m_writer->Resume();
    return true;
}

void CBlixInterface::AbandonRefusedStart(bool cueFirst)
{
    // A board that did not take BA shows nothing: a writer let loose now
    // would use up the play's first frames before a retry starts the board.
    // A cue-first writer already runs: it leaves its pass before the retry.
    if (cueFirst) {
        m_fieldStop.store(true);
        if (!m_playComplete.Wait(kRefusedPassEndMs))
            CLogger::Instance().Log(kPlayLogFailed, "BLIXCmd", "FB%d field writer still runs after a refused start",
                                    OwnerNumber());
        return;
    }
    LockFieldMemory(false);
    m_playComplete.Set();
}

bool CBlixInterface::StartPlay(int32_t frames, bool cueFirst)
{
    const bool started = StartFieldPlayback(frames, cueFirst);
    CLogger::Instance().Log(started ? kPlayLogOk : kPlayLogFailed, "BLIXCmd", "FB%d StartPlay %s", OwnerNumber(),
                            started ? "succeeded" : "failed");
    return started;
}

void CBlixInterface::AddPause(const FieldPause& pause)
{
    std::lock_guard lock(m_pauseLock);
    m_pauses.push_back(pause);
}

void CBlixInterface::ClearPauses()
{
    std::lock_guard lock(m_pauseLock);
    m_pauses.clear();
}

bool CBlixInterface::IsOwnerAborted() const
{
    return m_owner && m_owner->IsCancelRequested();
}

bool CBlixInterface::AskPause(const FieldPause& pause, bool first)
{
    if (m_pauseHandler)
        return m_pauseHandler(pause, first);
    if (!m_owner)
        return true;
    if (first) {
        m_askedEntry.kind = pause.kind;
        m_askedEntry.argument = pause.argument;
        m_askedEntry.frame = pause.frame;
        return m_owner->PollPause(&m_askedEntry);
    }
    return m_owner->PollPause(nullptr);
}

void CBlixInterface::WaitTwoFields(int32_t frame, int32_t played, bool* first)
{
    WaitForField(frame, false, kFieldWaitMs);
    WaitForField(frame, true, kFieldWaitMs);
    if (played == 0 && IsOwnerAborted() && *first) {
        m_cueComplete.Set();
        *first = false;
    }
}

bool CBlixInterface::PlayFields(CMemorySrc* source, int32_t* played, bool pauseListOff)
{
    int32_t count = 0;
    m_playedFrames.store(0);
    if (played)
        *played = 0;
    if (!m_owner || !source) {
        LockFieldMemory(false);
        m_cueComplete.Set();
        return false;
    }
    // The first field written for a frame goes to buffer p with parity p.
    const int32_t even = m_lines625 ? 1 : 0;
    const int32_t odd = 1 - even;
    const size_t lineOffset = m_lines625 ? 0 : static_cast<size_t>(kPlayLineWidth);
    const size_t fieldLines = m_fieldSize / (kPlayLineWidth * sizeof(uint32_t));
    const int32_t number = OwnerNumber();
    auto copyField = [&](const uint32_t* pixels, int32_t buffer, int32_t parity) {
        if (!m_fieldTable || !m_fieldTable[buffer])
            return;
        for (size_t line = 0; line < fieldLines; ++line)
            std::memcpy(m_fieldTable[buffer] + line * kPlayLineWidth,
                        pixels + lineOffset + (2 * line + static_cast<size_t>(parity)) * kPlayLineWidth,
                        kPlayLineWidth * sizeof(uint32_t));
    };
    bool first = true;
    bool haveEntry = false;
    bool asked = false;
    FieldPause entry;
    int32_t countdown = -1;
    while (!m_fieldStop.load() && count < m_fieldLimit.load()) {
        const int32_t f = source->GetCurrentFrame();
        bool pause = false;
        if (!pauseListOff) {
            if (!haveEntry) {
                std::lock_guard lock(m_pauseLock);
                haveEntry = !m_pauses.empty();
                if (haveEntry)
                    entry = m_pauses.front();
                asked = false;
            }
            if (haveEntry && entry.frame == f) {
                if (entry.hold) {
                    if (countdown == -1) {
                        countdown = kHeldPauseRepeats;
                    } else if (--countdown <= 0) {
                        countdown = -1;
                        pause = true;
                    }
                } else if (countdown == -1) {
                    pause = true;
                }
            }
        }
        if (pause) {
            if (!AskPause(entry, !asked)) {
                asked = true;
                if (entry.hold)
                    countdown = 0;
                WaitTwoFields(f, count, &first);
                continue;
            }
            if (count + 1 == m_fieldLimit.load())
                break;
            {
                std::lock_guard lock(m_pauseLock);
                if (!m_pauses.empty())
                    m_pauses.pop_front();
            }
            haveEntry = false;
        }
        if (IsOwnerAborted()) {
            WaitTwoFields(-f, count, &first);
            continue;
        }
        WaitForField(f, false, kFieldWaitMs);
        CCaptureFrameItem* frame = source->GetReadyFrame(true);
        if (!frame) {
            WaitForField(-1, true, kFieldWaitMs);
            continue;
        }
        const uint32_t* pixels = frame->GetPixels();
        copyField(pixels, even, even);
        CLogger::Instance().Log(kPlayLogOk, "BLIXCmdV", "FB%d Deinterlaced (%d, Even)", number,
                                frame->GetFrameNumber());
        if (!first)
            WaitForField(frame->GetFrameNumber(), true, kFieldWaitMs);
        copyField(pixels, odd, odd);
        CLogger::Instance().Log(kPlayLogOk, "BLIXCmdV", "FB%d Deinterlaced (%d, Odd)", number,
                                frame->GetFrameNumber());
        // The frame table's first word names the frame now in the buffers.
        if (m_frameTable)
            m_frameTable[0] = frame->GetFrameNumber();
        if (first) {
            m_cueComplete.Set();
            first = false;
        }
        source->ReturnFrame(frame);
        if (countdown <= 0) {
            ++count;
            m_playedFrames.store(count);
        }
    }
    if (first)
        m_cueComplete.Set();
    EndFieldPass();
    LockFieldMemory(false);
    if (played)
        *played = count;
    return count != 0;
}

void CBlixInterface::EndFieldPass()
{
    if (m_lines625) {
        WaitForField(kEndMark625, false, kFieldWaitMs);
    } else if (m_fieldPlaybackRunning.load()) {
        WaitForField(kEndMark525, false, kFieldWaitMs);
        WaitForField(kEndMark525, true, kFieldWaitMs);
    } else {
        return;
    }
    if (m_fieldPlaybackRunning.load()) {
        Break();
        Break();
        WaitForIdle(kEndIdleMs);
    }
}

} // namespace orvia
