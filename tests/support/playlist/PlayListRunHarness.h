#pragma once

// A playlist executor run without the program: 500 lines, a fake main
// frame on a worker thread (reads succeed and set the take state, takes
// clear it, each logged as "read <path> <fb>" / "play <fb>"), a fake panel
// served by the calling thread (its messages logged, "End" written as the
// grid would), and a host whose takes go through a frame buffer's playlist
// take to the fake main frame and complete at once. Used by the tests,
// the fuzz target and the benchmark of the executor.

#include "effects/cuts/CutEffectParams.h"
#include "mainframe/PlaylistLineTransitions.h"
#include "mainframe/ReadRequest.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/PlaylistLinePlay.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/WorkerThread.h"
#include "playlist/executor/PlayListExecutor.h"
#include "playlist/executor/PlayListLinePlayer.h"
#include "playlist/lines/ColumnInfo.h"
#include "playlist/lines/PlayListBody.h"
#include "playlist/take/PlayListRunState.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvia::test {

class PlayListRunHarness : public playlist::IPlayListExecutorHost
{
public:
    static constexpr uint32_t kRunLimitMs = 10000;

    PlayListRunHarness() : m_body(playlist::StandardColumns(4)), m_worker("FakeMainFrame")
    {
        m_body.InsertDefaultLines(playlist::CPlayListBody::kDefaultLineCount);
        m_body.RefreshGroupMarks();
        m_worker.Start();
        m_mainFrame = std::make_unique<MessageReceiver>(
            [this](uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload) {
                if (message == msg::UWM_WAIT_ON_UI)
                    return Wait(wParam, lParam);
                return MainFrame(message, wParam, std::move(payload));
            },
            m_worker.Queue());
        m_linePlayer = std::make_unique<playlist::CPlayListLinePlayer>(m_mainFrame->Ref());
        m_linePlayerSlot = std::make_unique<ScopedService<IPlaylistLinePlayer>>(m_linePlayer.get());
    }

    ~PlayListRunHarness() override
    {
        m_state->stop->Set();
        m_executor.reset();
        m_linePlayerSlot.reset();
        m_mainFrame.reset();
    }

    void SetLine(int32_t row, const std::string& control, const std::string& parameter, const std::string& file,
                 const std::string& channel = std::string(), const std::string& effect = std::string(),
                 const std::string& speed = std::string())
    {
        playlist::CPlayListLine& line = *m_body.Line(row);
        line.SetFieldText(playlist::field::kControl, control);
        line.SetFieldText(playlist::field::kParameter, parameter);
        line.SetFieldText(playlist::field::kFileName, file);
        line.SetFieldText(playlist::field::kChannel, channel);
        line.SetFieldText(playlist::field::kEffect, effect);
        line.SetFieldText(playlist::field::kSpeed, speed);
    }

    playlist::PlayListStartBlock Block(int32_t startLine, bool continuous)
    {
        playlist::PlayListStartBlock block;
        for (int32_t row = 0; row < m_body.LineCount(); ++row)
            block.lines.push_back(m_body.Line(row));
        block.state = m_state;
        block.panel = m_panel.Ref();
        block.mainFrame = m_mainFrame->Ref();
        block.host = this;
        block.frameRate = 30.0F;
        block.startLine = startLine;
        block.continuous = continuous;
        return block;
    }

    // Runs until the executor reports its end (or `stopAfterReads` reads
    // were made, or `stopAfterMs` passed, when not 0: then the run is
    // stopped). False on a hang.
    bool Run(playlist::PlayListStartBlock block, int32_t stopAfterReads = 0, int32_t stopAfterMs = 0)
    {
        m_stopped = false;
        m_state->stop->Reset();
        m_executor = std::make_unique<playlist::CPlayListExecutor>(std::move(block));
        const auto started = std::chrono::steady_clock::now();
        m_executor->Start();
        std::optional<std::chrono::steady_clock::time_point> stoppedAt;
        const auto stop = [&] {
            if (!stoppedAt)
                stoppedAt = std::chrono::steady_clock::now();
            m_state->stop->Set();
        };
        const bool ended = WaitPumping(
            [&] {
                if (stopAfterReads > 0 && Reads() >= stopAfterReads)
                    stop();
                if (stopAfterMs > 0 && std::chrono::steady_clock::now() - started > std::chrono::milliseconds(stopAfterMs))
                    stop();
                return m_stopped;
            },
            kRunLimitMs, 1);
        if (stoppedAt)
            lastStopToEnd = std::chrono::steady_clock::now() - *stoppedAt;
        if (!ended) {
            m_state->stop->Set();
            WaitPumping([&] { return m_stopped; }, kRunLimitMs, 1);
        }
        m_executor->WaitForEnd(kInfinite);
        return ended;
    }

    std::vector<std::string> MainFrameLog() const
    {
        std::lock_guard lock(m_logLock);
        return m_mainFrameLog;
    }
    int32_t Reads() const
    {
        std::lock_guard lock(m_logLock);
        int32_t reads = 0;
        for (const std::string& entry : m_mainFrameLog)
            reads += entry.rfind("read", 0) == 0 ? 1 : 0;
        return reads;
    }

    // IPlayListExecutorHost
    bool FindTake(int32_t number, std::optional<playlist::PlayListTakeScene>* scene) override
    {
        takeNumbers.push_back(number);
        playlist::PlayListTakeScene watch;
        watch.name = QStringLiteral("Scene");
        watch.completed = [] { return true; };
        *scene = std::move(watch);
        return true;
    }
    bool TakeLine(int32_t number, bool synchronous, PlaylistLineRequest& line) override
    {
        m_takeBuffer.SetNumber(number);
        return m_takeBuffer.PlayPlaylistLine(synchronous, &line);
    }
    playlist::PlayListClip CurrentClip() override
    {
        playlist::PlayListClip clip;
        clip.exists = clipExists;
        clip.name = "Clip";
        return clip;
    }
    bool CueClipOnCurrentBuffer() override
    {
        clipModesAtCue.push_back(m_state->clipPlayMode.load());
        return true;
    }
    void EraseCurrentOutput() override {}
    bool HasSqueezeback() override { return true; }
    void ShowMessage(const QString& text) override
    {
        std::lock_guard lock(m_logLock);
        messages.push_back(text.toStdString());
    }

    playlist::CPlayListBody& Body() { return m_body; }
    playlist::PlayListRunState& State() { return *m_state; }
    const std::shared_ptr<playlist::PlayListRunState>& SharedState() { return m_state; }

    std::vector<int32_t> takeNumbers;
    // Whether the canvas shows a clip, and the clip play mode at each cue.
    bool clipExists = false;
    std::vector<int32_t> clipModesAtCue;
    // Each take's word (the line's take time) and line word, as the main
    // frame received them.
    std::vector<std::pair<int32_t, int32_t>> takeWords;
    // The lengths of each line transition's own sides (-1: none carried).
    std::vector<std::pair<int32_t, int32_t>> transitionFrames;
    // From the stop this harness set to the run's end, in the last Run.
    std::chrono::steady_clock::duration lastStopToEnd{};
    std::vector<std::string> messages;
    std::vector<std::string> panelLog;
    std::vector<int32_t> endRows;
    bool readsFail = false;
    // The main frame's answer to a wait (UWM_WAIT_ON_UI), and the pins the
    // waits named (0 for a key wait), each logged "wait <wParam>".
    intptr_t waitAnswer = 1;
    std::vector<intptr_t> waitPins;

private:
    intptr_t MainFrame(uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> payload)
    {
        auto* request = dynamic_cast<CReadRequest*>(payload.get());
        std::string entry;
        if (message == msg::UWM_FRAMEBUFFER_READ && request) {
            entry = "read " + request->path.value_or(std::string()) + " " + std::to_string(request->frameBuffer);
            if (request->HasCompletion())
                m_state->takeState.store(readsFail ? 0 : 1);
        } else if (message == msg::UWM_PLAY && request) {
            entry = "play " + std::to_string(request->frameBuffer);
            {
                std::lock_guard lock(m_logLock);
                takeWords.push_back({static_cast<int32_t>(wParam), request->reserved});
            }
            m_state->takeState.store(0);
        } else if (message == msg::UWM_SCENE_CUT_EFFECTS && wParam == kPlaylistLineTransitionsMode) {
            const auto* line = PayloadValue<PlaylistLineTransitions>(payload.get());
            entry = "transitions " + (line ? line->pairName.toStdString() : std::string());
            if (line) {
                std::lock_guard lock(m_logLock);
                transitionFrames.push_back({line->inParams ? line->inParams->m_nFrames : -1,
                                            line->outParams ? line->outParams->m_nFrames : -1});
            }
        } else {
            entry = "message " + std::to_string(message) + " " + std::to_string(wParam);
        }
        {
            std::lock_guard lock(m_logLock);
            m_mainFrameLog.push_back(entry);
        }
        if (request)
            request->SignalCompletion();
        return 0;
    }

    intptr_t Wait(uintptr_t wParam, intptr_t pin)
    {
        std::lock_guard lock(m_logLock);
        m_mainFrameLog.push_back("wait " + std::to_string(wParam));
        waitPins.push_back(pin);
        return waitAnswer;
    }

    intptr_t Panel(uint32_t message, uintptr_t wParam)
    {
        if (message == msg::UWM_PLAYLIST_STOPPED) {
            m_stopped = true;
        } else if (message == msg::UWM_PLAYLIST_END_ROW) {
            std::lock_guard lock(m_state->lineLock);
            endRows.push_back(static_cast<int32_t>(wParam));
            m_body.Line(static_cast<int32_t>(wParam))->SetFieldText(playlist::field::kControl, "End");
        } else if (message == msg::UWM_PLAYLIST_CUE_TO) {
            panelLog.push_back("cue " + std::to_string(wParam));
        } else if (message == msg::UWM_PLAYLIST_ON_AIR) {
            panelLog.push_back("air");
        }
        return 0;
    }

    playlist::CPlayListBody m_body;
    std::shared_ptr<playlist::PlayListRunState> m_state = std::make_shared<playlist::PlayListRunState>();
    WorkerThread m_worker;
    std::unique_ptr<MessageReceiver> m_mainFrame;
    std::unique_ptr<playlist::CPlayListLinePlayer> m_linePlayer;
    std::unique_ptr<ScopedService<IPlaylistLinePlayer>> m_linePlayerSlot;
    // The buffer the executor's takes go through, numbered for each take.
    CFrameBuffer m_takeBuffer{nullptr};
    std::unique_ptr<playlist::CPlayListExecutor> m_executor;
    mutable std::mutex m_logLock; // guards m_mainFrameLog, messages, takeWords and waitPins
    std::vector<std::string> m_mainFrameLog;
    bool m_stopped = false;
    MessageReceiver m_panel{[this](uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload>) {
        return Panel(message, wParam);
    }};
};

} // namespace orvia::test
