// The executor's reads and takes: a line's message read into its output
// through the main frame (and previewed when the panel asks for it), the
// line read before taken to air and its scene watched until its take has
// completed, the board panel's waits, and the cue-clip pass.

#include "document/commands/CommandIds.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "mainframe/PlaylistLineTransitions.h"
#include "mainframe/ReadRequest.h"
#include "output/ports/PlaylistLinePlay.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "playlist/executor/PlayListExecutorPrivate.h"
#include "playlist/lines/PlayListLine.h"
#include "playlist/take/PlayListRunState.h"
#include "playlist/timing/PlayListWaitParams.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace orvia::playlist {

namespace {

constexpr uint32_t kCompletionPollMs = 16;
constexpr int32_t kPreviewFrameBuffer = 2;
constexpr int32_t kTakeFrameBuffer = 1;
constexpr int32_t kSqueezeInBase = 10;
constexpr int32_t kSqueezeOutBase = 20;
constexpr int32_t kLowestSqueezeSpeed = 1;
constexpr int32_t kHighestSqueezeSpeed = 10;
constexpr int32_t kGpiWaitCancelled = 2;

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SqueezeSpeed(const std::string& speed, int32_t* number)
{
    if (speed.empty())
        return false;
    *number = std::atoi(speed.c_str());
    return *number >= kLowestSqueezeSpeed && *number <= kHighestSqueezeSpeed;
}

} // namespace

bool CPlayListExecutorRun::WaitForDone(ThreadEvent& done)
{
    // A stop ends the wait: the request belongs to the main frame, which
    // still signals its own copy of the event.
    while (!done.Wait(kCompletionPollMs)) {
        if (Stopped())
            return false;
    }
    return true;
}

void CPlayListExecutorRun::ReadRow(int32_t row)
{
    const RowTexts texts = Read(row);
    const std::string fileName = Trimmed(texts.fileName);
    const int32_t number = texts.channel.empty() ? 0 : std::atoi(texts.channel.c_str());
    PlayListRunState& state = *m_block.state;
    if (!fileName.empty()) {
        state.runningRow.store(row);
        PostMessage(m_block.panel, msg::UWM_PLAYLIST_LINE_STARTED, static_cast<uintptr_t>(row));
        QString path = QString::fromStdString(fileName);
        if (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')) && m_block.messagePath)
            path = m_block.messagePath(path);
        auto done = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
        auto request = std::make_unique<CReadRequest>(path.toStdString(), number);
        request->completion = done;
        state.executingLine.store(true);
        if (!m_block.boardPanel && m_block.enablePreview) {
            auto preview = std::make_unique<CReadRequest>(path.toStdString(), kPreviewFrameBuffer);
            state.cueRead.store(true);
            SendMessage(m_block.mainFrame, msg::UWM_FRAMEBUFFER_READ, 0, 0, std::move(preview), kInfinite);
            state.cueRead.store(m_block.cueClip);
            SendMessage(m_block.mainFrame, msg::WM_COMMAND, cmd::ID_TRANSFER_SCENE_TO_OUTPUT, 0, nullptr, kInfinite);
            request->frameBuffer = kTakeFrameBuffer;
        }
        Log(1, "Read line %d: %s", row, path.toUtf8().constData());
        if (!PostMessage(m_block.mainFrame, msg::UWM_FRAMEBUFFER_READ, 0, 0, std::move(request))) {
            Log(7, "Read line %d: the main frame is gone", row);
            state.takeState.store(PlayListRunState::kTakeCleared);
        } else {
            WaitForDone(*done);
        }
        state.executingLine.store(false);
        if (!m_block.boardPanel)
            PostMessage(m_block.panel, msg::UWM_PLAYLIST_ACTIVATE);
        return;
    }
    int32_t speed = 0;
    if (m_block.boardPanel && (texts.effect == "Sqz-In" || texts.effect == "Sqz-Out") &&
        SqueezeSpeed(texts.speed, &speed) && m_block.host && m_block.host->HasSqueezeback()) {
        PostMessage(m_block.panel, msg::UWM_PLAYLIST_LINE_STARTED, static_cast<uintptr_t>(row));
        state.takeState.store(PlayListRunState::kTakeSqueeze);
    }
}

void CPlayListExecutorRun::TakeRow(int32_t row)
{
    try {
        const RowTexts texts = Read(row);
        int32_t number = texts.channel.empty() ? 0 : std::atoi(texts.channel.substr(texts.channel.size() - 1).c_str());
        if (!texts.pairName.isEmpty()) {
            SendMessage(m_block.mainFrame, msg::UWM_SCENE_CUT_EFFECTS, kPlaylistLineTransitionsMode, 0,
                        MakePayload<PlaylistLineTransitions>(
                            PlaylistLineTransitions{texts.pairName, texts.inParams, texts.outParams}), kInfinite);
        }
        int32_t speed = 0;
        if (m_block.state->takeState.load() == PlayListRunState::kTakeSqueeze && SqueezeSpeed(texts.speed, &speed))
            number = speed + (texts.effect == "Sqz-Out" ? kSqueezeOutBase : kSqueezeInBase);
        if (!m_block.boardPanel)
            number = 0;
        std::optional<PlayListTakeScene> scene;
        if (!m_block.host || !m_block.host->FindTake(number, &scene)) {
            Log(3, "Take line %d: no frame buffer %d, nothing is taken", row, number);
            return;
        }
        // The take goes to the main frame through the buffer's playlist
        // take, with the line's take time; outside the board panel to the
        // main frame's current buffer.
        PlaylistLineRequest take;
        take.takeTime = texts.takeTime;
        take.currentBuffer = number == 0;
        take.stop = m_block.state->stop.get();
        if (m_block.boardPanel) {
            if (BoardPanelWait(texts)) {
                SendMessage(m_block.panel, msg::UWM_PLAYLIST_ON_AIR, 1, 0, nullptr, kInfinite);
                take.lineWord = row;
                m_block.host->TakeLine(number, true, take);
            }
        } else {
            if (texts.waitWord == 0)
                PostMessage(m_block.panel, msg::UWM_PLAYLIST_SHOW_WAIT, kShowStoredWait);
            SendMessage(m_block.panel, msg::UWM_PLAYLIST_ON_AIR, 1, 0, nullptr, kInfinite);
            take.lineWord = texts.waitWord;
            m_block.host->TakeLine(number, false, take);
            std::lock_guard lock(m_block.state->lineLock);
            if (CPlayListLine* line = m_block.lines[static_cast<std::size_t>(row)])
                line->waitWord = 0;
        }
        const bool completed = WaitForTakeCompletion(scene);
        if (completed && m_currentWait)
            m_currentWait->Set();
        m_currentWait.reset();
    } catch (...) {
        Log(7, "Caught exception in playlist executor");
        m_currentWait.reset();
    }
}

bool CPlayListExecutorRun::WaitForTakeCompletion(const std::optional<PlayListTakeScene>& scene)
{
    if (!scene || !scene->completed) {
        Log(3, "Take to air: the output shows no scene, its completion is not waited for");
        return true;
    }
    while (!Stopped()) {
        if (scene->completed()) {
            Log(1, "Take to air completed on %s", scene->name.toUtf8().constData());
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kCompletionPollMs));
    }
    return false;
}

bool CPlayListExecutorRun::WaitOnEvent(const std::shared_ptr<ThreadEvent>& event)
{
    while (true) {
        if (Stopped())
            return false;
        if (event && event->Wait(kCompletionPollMs)) {
            if (event == m_currentWait)
                m_currentWait.reset();
            event->Reset();
            return true;
        }
        if (!event)
            std::this_thread::sleep_for(std::chrono::milliseconds(kCompletionPollMs));
    }
}

bool CPlayListExecutorRun::BoardPanelWait(const RowTexts& texts)
{
    if (texts.control == "Wait For Key" || texts.control == "Delay") {
        auto params = std::make_unique<CPlayListWaitParams>();
        if (texts.control == "Delay") {
            const CPlayListTimeCode delay(texts.parameter, m_block.frameRate > 0.0F ? m_block.frameRate : 30.0F);
            if (delay.Milliseconds() <= 0.0)
                return !Stopped();
            params->kind = WaitKind::Delay;
            params->timeCode = delay;
        }
        m_currentWait = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
        params->event = m_currentWait;
        const std::shared_ptr<ThreadEvent> event = m_currentWait;
        StoreWait(std::move(params), false, false);
        return WaitOnEvent(event);
    }
    if (texts.control == "GPI") {
        std::string direction;
        const int32_t number = PlayListGpiNumber(texts.parameter, &direction);
        // The main frame waits for the pin (or, without one, for a key)
        // while this thread is blocked in the send.
        CDialogLEGpioMgr* gpis = Service<CDialogLEGpioMgr>();
        const CGPIPin* pin = gpis ? gpis->FindPin(number) : nullptr;
        intptr_t result = 0;
        SendMessage(m_block.mainFrame, msg::UWM_WAIT_ON_UI, 0, reinterpret_cast<intptr_t>(pin), nullptr, kInfinite,
                    &result);
        if (result == kGpiWaitCancelled) {
            m_block.state->stop->Set();
            return false;
        }
    }
    return true;
}

bool CPlayListExecutorRun::CueClipPass()
{
    PlayListRunState& state = *m_block.state;
    if (state.clipCued.exchange(false))
        return true;
    state.clipCued.store(true);
    const PlayListClip clip = m_block.host ? m_block.host->CurrentClip() : PlayListClip{};
    if (!clip.exists) {
        m_clipName.clear();
        m_clipLoop = false;
        return false;
    }
    const bool changed = clip.name != m_clipName;
    if (!changed && m_clipLoop)
        return false;
    // The clip is put at its first frame: a play it is asked for then only
    // cues it; the take plays it.
    state.clipPlayMode.store(PlayListRunState::kClipCueOnly);
    const bool cued = m_block.host->CueClipOnCurrentBuffer();
    state.clipPlayMode.store(PlayListRunState::kClipPlayNormal);
    if (!cued)
        return false;
    m_clipName = clip.name;
    m_clipLoop = clip.loop;
    if (changed && !clip.name.empty())
        m_block.host->EraseCurrentOutput();
    return false;
}

} // namespace orvia::playlist
