// The scene proxy's play and play state: Play (to output, in the canvas,
// on all outputs, from the current frame) with its wait for the end of
// play, and the questions a client follows a play with.
//
// Play holds the proxy's lock for its whole run, but reaches the scene
// poll by poll: a scene closed on another thread meanwhile ends the wait at
// the next poll instead of waiting for the wait.

#include "automation/sceneproxy/SceneProxy.h"

#include "automation/AutomationMember.h"
#include "automation/AutomationWaits.h"
#include "automation/MemberRows.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/safeaccess/SafeAccessSleeper.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "automation/sceneproxy/SceneProxyRows.h"
#include "automation/sceneproxy/SceneTakeState.h"
#include "document/ports/MacroEngine.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/safety/LogTimerScope.h"
#include "scene/animation/TransformationPlayState.h"
#include "views/MfcglView.h"

#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace orvia::automation {

namespace {

// Play's first argument.
constexpr int16_t kScenePlayPreview = 0;
constexpr int16_t kScenePlayOutput = 1;
constexpr int16_t kScenePlayOutputAll = 2;
constexpr int16_t kScenePlayOutputCurrentFrame = 3;
// The wait: a poll every 10 ms; a scene never seen unfinished counts as
// done after 5 polls that found it finished (its play had no time to start).
constexpr uint32_t kPlayPollMs = 10;
constexpr int32_t kPlayGracePolls = 5;
// After the end of play: the preload frames plus 12 frames.
constexpr int32_t kPlayTailFrames = 12;
constexpr int kPlayCatchLogLevel = 7;
constexpr uint32_t kPlayAwaitStepMs = 10;
// TakeState's bits.
constexpr int32_t kTakeOffOutput = 1;
constexpr int32_t kTakeOnOutput = 2;
constexpr int32_t kTakeAnimating = 4;
constexpr int32_t kTakePaused = 8;
constexpr int32_t kTakeAtEnd = 16;
constexpr int32_t kTakeTransfer = 32;

bool SceneIsPaused(const CSceneGraph& scene)
{
    const int32_t kind = scene.GetEventsPauseKind();
    return kind == CTransformationPlayState::kPauseTake || kind == CTransformationPlayState::kPauseGpi;
}

unsigned long PlayThreadId()
{
    return static_cast<unsigned long>(std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0xFFFFFFFFu);
}

} // namespace

int32_t SceneTakeStateBits(bool on, bool animating, bool paused, bool transfer, bool atEnd)
{
    int32_t state = kTakeOffOutput;
    if (transfer) {
        state = kTakeTransfer | kTakeOnOutput;
        animating = true;
    } else if (on) {
        state = kTakeOnOutput | (atEnd ? kTakeAtEnd : 0);
    }
    if (animating)
        state |= kTakeAnimating;
    if (paused)
        state |= kTakePaused;
    return state;
}

CFrameBuffer* CSceneProxy::FrameBufferOf(CSceneGraph& scene)
{
    return dynamic_cast<CFrameBuffer*>(scene.GetFrameBuffer());
}

void CSceneProxy::SetPlaySleeper(ISafeAccessSleeper* sleeper)
{
    m_playSleeper = sleeper;
}

ISafeAccessSleeper& CSceneProxy::PlaySleeper()
{
    return m_playSleeper ? *m_playSleeper : ISafeAccessSleeper::Real();
}

void CSceneProxy::Play(int16_t outputOption, int16_t waitForCompletion)
{
    RunMember(this, "CSceneProxy::Play",
              EntryLine("CSceneProxy::Play", this,
                        QString::asprintf(",iOutputOption=%hd,bWaitForCompletion=%hd", outputOption, waitForCompletion)),
              [&] {
                  SceneProxyLock lock(*this);
                  // With logging on, the member's lines carry the seconds
                  // since it began (this thread's timer for its run).
                  CLogger& logger = CLogger::Instance();
                  const LogTimerScope timed(logger.IsEnabled());
                  logger.LogTimed("Plugin", "ISceneProxy::Play called in thread 0x%lX\n", PlayThreadId());
                  CFrameBuffer* buffer = nullptr;
                  CPlayItem* item = nullptr;
                  bool playingOnOutput = false;
                  const bool attached = WithScene([&](CSceneGraph& scene) {
                      buffer = FrameBufferOf(scene);
                      item = dynamic_cast<CPlayItem*>(scene.GetPlayEntry());
                      playingOnOutput = scene.IsPlayingOnOutput();
                  });
                  if (item)
                      logger.LogTimed("Plugin", "ISceneProxy::Play called on scene %d (filename = %s)", item->GetId(),
                                      item->GetTitle().toUtf8().constData());
                  auto* view = dynamic_cast<CMfcglView*>(GetView());
                  const bool onUiThread = UiThread::IsUiThread();
                  bool started = false;
                  try {
                      if (outputOption == kScenePlayOutput && attached && buffer) {
                          IFrameBufferHost* host = FrameBufferHost();
                          // The take brings the scene on by the effects this
                          // proxy gave the buffer (SetEffects), when it did.
                          QString effectIn;
                          QString effectOut;
                          if (logger.IsEnabled() && AppliedEffectsText(&effectIn, &effectOut))
                              logger.Log(1, "Effects", "Scene.Play(%d, %d) EffIn=%s EffOut=%s", kScenePlayOutput,
                                         waitForCompletion, effectIn.toLocal8Bit().constData(),
                                         effectOut.toLocal8Bit().constData());
                          const bool overlay = playingOnOutput && buffer->GetOutputSceneManager();
                          if (item)
                              buffer->SelectSceneByName(item, overlay, true);
                          if (host && onUiThread) {
                              started = host->PlayFrameBuffer(buffer->GetNumber(), nullptr) != 0;
                          } else if (host) {
                              auto done = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
                              started = host->PlayFrameBuffer(buffer->GetNumber(), done) != 0;
                              if (started)
                                  WaitForAutomation([&done] { return done->IsSet(); }, kPlayAwaitStepMs);
                          }
                      } else if (outputOption == kScenePlayOutputCurrentFrame && view) {
                          view->OnPlayFromCurrentFrame();
                      } else if (outputOption == kScenePlayOutputAll && buffer) {
                          auto* manager = dynamic_cast<CFrameBufferMgr*>(buffer->GetManager());
                          started = manager && manager->PlayAllOutputs();
                      } else if (outputOption == kScenePlayPreview && view) {
                          started = view->StartCanvasPlayback();
                      }
                      logger.LogTimed("Plugin", "ISceneProxy::Play(): Orvia play begun");
                      m_stopWaiting.store(false);
                      if (attached && waitForCompletion != 0 && started && !WaitForEndOfPlay(buffer))
                          return;
                  } catch (const CDispatchException&) {
                      m_stopWaiting.store(true);
                      CLogger::Instance().Log(kPlayCatchLogLevel, "Plugin", "ISceneProxy::Play caught COleException");
                      throw;
                  } catch (...) {
                      m_stopWaiting.store(true);
                      CLogger::Instance().Log(kPlayCatchLogLevel, "Plugin", "ISceneProxy::Play caught exception");
                  }
                  logger.LogTimed("Plugin", "ISceneProxy::Play(): Returning in thread 0x%lX", PlayThreadId());
              });
}

// Waits for the end of play; false when the application quits meanwhile
// (the running macro is stopped and Play returns at once).
bool CSceneProxy::WaitForEndOfPlay(CFrameBuffer* buffer)
{
    CLogger::Instance().LogTimed("Plugin", "ISceneProxy::Play(): Waiting for finish before returning");
    int32_t preload = 2;
    WithScene([&](CSceneGraph& scene) { preload = std::max(2, scene.GetPreloadFrames()); });
    const double rate = buffer ? buffer->GetFrameRate() : 0.0;
    const bool onUiThread = UiThread::IsUiThread();
    bool seenUnfinished = false;
    int32_t finishedPolls = 0;
    for (;;) {
        bool finished = true;
        if (!WithScene([&](CSceneGraph& scene) { finished = m_stopWaiting.load() || scene.IsFinished(true, true); }))
            break; // the scene was closed
        if (!finished)
            seenUnfinished = true;
        else
            ++finishedPolls;
        try {
            if (onUiThread)
                PumpAutomationMessages();
        } catch (const CDispatchException&) {
            // The application quits or the remote socket closed.
            if (IMacroEngine* engine = Service<IMacroEngine>())
                engine->StopExecutingMacro();
            CLogger::Instance().LogTimed("Plugin", "ISceneProxy::Play(): Returning");
            return false;
        }
        PlaySleeper().Sleep(kPlayPollMs);
        CheckScriptAbort();
        if (finished && (seenUnfinished || finishedPolls >= kPlayGracePolls))
            break;
    }
    const bool alive = WithScene([](CSceneGraph&) {});
    if (buffer && alive && !m_stopWaiting.load() && rate > 0.0) {
        const auto tailMs = static_cast<uint32_t>(static_cast<double>(preload + kPlayTailFrames) / rate * 1000.0);
        PlaySleeper().Sleep(tailMs);
    }
    return true;
}

bool CSceneProxy::Finished()
{
    return RunMember(this, "CSceneProxy::Finished", EntryLine("CSceneProxy::Finished", this), [&] {
        bool finished = false;
        WithScene([&](CSceneGraph& scene) { finished = scene.IsFinished(true, true); });
        return finished;
    });
}

bool CSceneProxy::IsOnOutput()
{
    return RunMember(this, "CSceneProxy::IsOnOutput", EntryLine("CSceneProxy::IsOnOutput", this), [&] {
        bool on = false;
        WithScene([&](CSceneGraph& scene) { on = scene.IsPlayingOnOutput(); });
        return on;
    });
}

bool CSceneProxy::GetAnimating()
{
    return RunMember(this, "CSceneProxy::GetAnimating", EntryLine("CSceneProxy::GetAnimating", this), [&] {
        bool animating = false;
        WithScene([&](CSceneGraph& scene) { animating = scene.IsAnimating(); });
        return animating;
    });
}

bool CSceneProxy::InTransfer()
{
    return RunMember(this, "CSceneProxy::InTransfer", EntryLine("CSceneProxy::InTransfer", this), [&] {
        bool transfer = false;
        WithScene([&](CSceneGraph& scene) { transfer = !scene.IsRunning(false, false) && scene.IsRunning(true, true); });
        return transfer;
    });
}

bool CSceneProxy::IsPaused()
{
    return RunMember(this, "CSceneProxy::IsPaused", EntryLine("CSceneProxy::IsPaused", this), [&] {
        bool paused = false;
        WithScene([&](CSceneGraph& scene) { paused = SceneIsPaused(scene); });
        return paused;
    });
}

void CSceneProxy::ReleasePause()
{
    RunMember(this, "CSceneProxy::ReleasePause", EntryLine("CSceneProxy::ReleasePause", this), [&] {
        try {
            WithScene([&](CSceneGraph& scene) {
                const int32_t kind = scene.GetEventsPauseKind();
                if (kind == CTransformationPlayState::kPauseTake)
                    scene.ContinueFromPause();
                else if (kind == CTransformationPlayState::kPauseGpi)
                    scene.ReleaseGPIWait();
            });
        } catch (...) {
            m_stopWaiting.store(true);
            CLogger::Instance().Log(kPlayCatchLogLevel, "Plugin", "Caught exception in ReleasePause() in CSceneInterface");
        }
    });
}

int32_t CSceneProxy::TakeState()
{
    return RunMember(this, "CSceneProxy::TakeState", EntryLine("CSceneProxy::TakeState", this), [&] {
        int32_t state = 0;
        WithScene([&](CSceneGraph& scene) {
            const bool on = scene.IsPlayingOnOutput();
            const bool animating = on && scene.IsAnimating();
            const bool paused = animating && SceneIsPaused(scene);
            const bool atEnd = on && scene.IsTransformAtEnd(scene.GetActiveTransformName(), nullptr, 0);
            state = SceneTakeStateBits(on, animating, paused, scene.IsInTransferEffect(), atEnd);
        });
        return state;
    });
}

void AddScenePlayRows(CMemberRows& rows)
{
    using SceneP = CSceneProxy;
    CDispatchMap own;
    AddMethod<SceneP>(own, "Play", {VT_I2, VT_I2}, VT_EMPTY, [](SceneP& p, DispatchCall& c) {
        p.Play(c.Short(0), c.Short(1));
        return Variant();
    });
    AddMethod<SceneP>(own, "IsOnOutput", {}, VT_BOOL, [](SceneP& p, DispatchCall&) { return Variant::FromBool(p.IsOnOutput()); });
    AddMethod<SceneP>(own, "IsPaused", {}, VT_BOOL, [](SceneP& p, DispatchCall&) { return Variant::FromBool(p.IsPaused()); });
    AddMethod<SceneP>(own, "ReleasePause", {}, VT_EMPTY, [](SceneP& p, DispatchCall&) {
        p.ReleasePause();
        return Variant();
    });
    AddReadOnly<SceneP>(own, "Animating", VT_BOOL, [](SceneP& p) { return Variant::FromBool(p.GetAnimating()); });
    AddReadOnly<SceneP>(own, "InTransfer", VT_BOOL, [](SceneP& p) { return Variant::FromBool(p.InTransfer()); });
    AddReadOnly<SceneP>(own, "TakeState", VT_I4, [](SceneP& p) { return Variant::FromI4(p.TakeState()); });
    AddMethod<SceneP>(own, "Finished", {}, VT_BOOL, [](SceneP& p, DispatchCall&) { return Variant::FromBool(p.Finished()); });
    rows.AddFrom(own);
}

} // namespace orvia::automation
