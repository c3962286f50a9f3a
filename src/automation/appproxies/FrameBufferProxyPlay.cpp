// The frame-buffer proxy's load, play and stop: each hands its request to
// the main frame through the frame-buffer host, which reads and plays on
// the user-interface thread like the operator's commands.

#include "automation/appproxies/FrameBufferProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/FBEffectProxy.h"
#include "automation/AutomationWaits.h"
#include "automation/ports/FrameBufferHost.h"
#include "output/Event24Notice.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPlayEffects.h"
#include "output/ports/OutputCutEffect.h"
#include "output/scenes/PlayStates.h"
#include "platform/log/Logger.h"
#include "platform/threads/ThreadEvent.h"
#include "platform/timer/PrecisionTimer.h"
#include "scene/safety/LivenessToken.h"
#include "scene/graph/SceneGraph.h"

#include <ctime>
#include <memory>

namespace orvia::automation {

namespace {

const QString kMessageExtension = QStringLiteral(".orv");
constexpr int kNumberedNameDigits = 8;
constexpr int32_t kAppendBit = 0x1;
constexpr int32_t kImmediatePlay = 0;
// The waiting play checks its event every 10 ms and the scene every 1 ms.
constexpr uint32_t kEventStepMs = 10;
constexpr uint32_t kScenePollMs = 1;

// Where the folder part of a path ends (either separator), -1 without one.
qsizetype FolderEnd(const QString& path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

// The file title: the name without folder and extension.
QString FileTitle(const QString& path)
{
    QString name = path.mid(FolderEnd(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 ? name.left(dot) : name;
}

// A title of decimal digits only (an empty one counts as 0) as a number.
bool TitleNumber(const QString& title, int32_t* number)
{
    int64_t value = 0;
    for (const QChar c : title) {
        if (c < u'0' || c > u'9')
            return false;
        value = std::min<int64_t>(value * 10 + (c.unicode() - u'0'), INT32_MAX);
    }
    *number = static_cast<int32_t>(value);
    return true;
}

// Makes a timer the calling thread's log timer, started, for the life of
// the scope (none for null), and gives the previous one back afterwards.
class ThreadLogTimer
{
public:
    explicit ThreadLogTimer(CPrecisionTimer* timer) : m_on(timer != nullptr)
    {
        if (!m_on)
            return;
        m_previous = CLogger::SetThreadTimer(timer);
        timer->Start();
    }
    ~ThreadLogTimer()
    {
        if (m_on)
            CLogger::SetThreadTimer(m_previous);
    }
    ThreadLogTimer(const ThreadLogTimer&) = delete;
    ThreadLogTimer& operator=(const ThreadLogTimer&) = delete;

private:
    bool m_on;
    CPrecisionTimer* m_previous = nullptr;
};

} // namespace

bool CFrameBufferProxy::MessageText(const Variant& message, QString* text) const
{
    Variant value;
    if (Failed(message.CopyDeref(&value)))
        return false;
    if (value.Type() == VT_I2 || value.Type() == VT_I4) {
        *text = QString::number(value.Int64());
        return true;
    }
    if (value.Type() != VT_BSTR)
        return false;
    const QString given = value.String();
    IFrameBufferHost* host = FrameBufferHost();
    int32_t number = 0;
    if (host && host->HasMainFrame() && !host->IsAlphanumericMessaging() && TitleNumber(FileTitle(given), &number)) {
        const qsizetype folderEnd = FolderEnd(given);
        if (folderEnd >= 0) {
            *text = given.left(folderEnd + 1) + QStringLiteral("%1").arg(number, kNumberedNameDigits, 10, QLatin1Char('0'))
                    + kMessageExtension;
        } else {
            *text = host->MessageFilePath(number);
        }
        return true;
    }
    *text = given.endsWith(kMessageExtension, Qt::CaseInsensitive) ? given : given + kMessageExtension;
    return true;
}

bool CFrameBufferProxy::Load(const Variant& message, int32_t options)
{
    return RunMember(this, "CFrameBufferProxy::Load",
                     EntryLine("CFrameBufferProxy::Load", this, QString::asprintf(",options:%d", options)), [&] {
                         CFrameBuffer* buffer = Buffer();
                         if (!buffer)
                             return false;
                         CLogger& logger = CLogger::Instance();
                         // While logging, the read's lines carry the time since the call.
                         CPrecisionTimer timer;
                         const ThreadLogTimer timed(logger.IsEnabled() ? &timer : nullptr);
                         int32_t result = 0;
                         try {
                             QString text;
                             if (!MessageText(message, &text)) {
                                 logger.Log(7, "KOVA", "No filename provided to CFrameBufferProxy::Load");
                                 return false;
                             }
                             IFrameBufferHost* host = FrameBufferHost();
                             if (host && host->HasMainFrame()) {
                                 logger.LogTimed("Plugin", "Calling Orvia to Load message %s", text.toUtf8().constData());
                                 result = host->ReadIntoFrameBuffer(buffer->GetNumber(), text, (options & kAppendBit) != 0);
                             }
                         } catch (...) {
                             logger.Log(7, "Plugin", "IFrameBufferProxy::Load caught exception");
                             result = 0;
                         }
                         logger.LogTimed("Plugin", "Message read finished");
                         return result != 0;
                     });
}

bool CFrameBufferProxy::Play(int32_t options, const Variant& effectIn, const Variant& effectOut)
{
    return RunMember(this, "CFrameBufferProxy::Play",
                     EntryLine("CFrameBufferProxy::Play", this, QString::asprintf(",options:%d", options)), [&] {
                         CFrameBuffer* buffer = Buffer();
                         IFrameBufferHost* host = FrameBufferHost();
                         if (!buffer || !host || !host->HasMainFrame())
                             return false;
                         // The effects an effect proxy gives become the buffer's
                         // pair for this play, shared with the proxies, so either
                         // may be released first; a proxy of a default effect
                         // leaves that default to run.
                         const PlayEffect in = PlayEffectOf(effectIn);
                         const PlayEffect out = PlayEffectOf(effectOut);
                         if (in.given || out.given)
                             ChoosePlayEffects(*buffer, in.shared, out.shared);
                         // The take brings the message on air by the chosen effect
                         // in; a play that does not take (refused, or the
                         // main frame ends it otherwise) leaves no such request.
                         RequestTakeByEffectIn(*buffer, in.given);
                         const auto withdraw = [buffer] { RequestTakeByEffectIn(*buffer, false); };
                         if (options == kImmediatePlay) {
                             const bool played = host->PlayFrameBuffer(buffer->GetNumber(), nullptr) != 0;
                             withdraw();
                             return played;
                         }
                         // The scene shown now is the one whose end the wait follows.
                         CSceneGraph* scene = buffer->GetScene();
                         std::shared_ptr<LivenessToken> alive = scene ? scene->GetLivenessToken() : nullptr;
                         auto done = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
                         CLogger::Instance().Log(1, "KOVA", "Waiting play on event PlayMsgDone%ld",
                                                 static_cast<long>(std::clock()));
                         if (host->PlayFrameBuffer(buffer->GetNumber(), done) == 0) {
                             withdraw();
                             return false;
                         }
                         // Nested waits on every thread: the user-interface thread
                         // must handle the very request it posted, and any other
                         // thread may be sent to by it meanwhile.
                         // A quitting application ends the wait (an error the
                         // member's frame hands to a running script).
                         WaitForAutomation([&done] { return done->IsSet(); }, kEventStepMs);
                         withdraw();
                         if (alive) {
                             WaitForAutomation(
                                 [&] {
                                     bool busy = false;
                                     alive->Access([&] { busy = IsPlayBusy(*scene, in.given, out.given); });
                                     return !busy;
                                 },
                                 kScenePollMs);
                         }
                         return true;
                     });
}

CFrameBufferProxy::PlayEffect CFrameBufferProxy::PlayEffectOf(const Variant& argument)
{
    Variant value;
    if (Failed(argument.CopyDeref(&value)) || value.Type() != VT_DISPATCH)
        return {};
    const auto* proxy = dynamic_cast<const CFBEffectProxy*>(DispatchOf(value));
    if (!proxy || !proxy->Effect())
        return {};
    return {true, proxy->SharedEffect()};
}

bool CFrameBufferProxy::IsPlayBusy(const CSceneGraph& scene, bool withEffectIn, bool withEffectOut)
{
    const uint32_t state = scene.GetPlayStateWord();
    return scene.IsRunning(false, true) || (withEffectIn && (state & PlayState::kOutputEffectIn) != 0)
           || (withEffectOut && (state & PlayState::kEffectOutWanted) != 0);
}

bool CFrameBufferProxy::Stop(int32_t options)
{
    return RunMember(this, "CFrameBufferProxy::Stop",
                     EntryLine("CFrameBufferProxy::Stop", this, QString::asprintf(",options:%d", options)), [&] {
                         CFrameBuffer* buffer = Buffer();
                         if (!buffer)
                             return false;
                         IFrameBufferHost* host = FrameBufferHost();
                         if (host && host->IgnoreEvent24()) {
                             Event24Failed(QStringLiteral("Ignoring FrameBufferProxy::Stop"));
                             return false;
                         }
                         return buffer->StopOutputScenes(static_cast<uint32_t>(options)
                                                         | CFrameBuffer::kStopEvenIfCanvasSelected);
                     });
}

} // namespace orvia::automation
