// The frame-buffer proxy's load, play and stop: each hands its request to
// the main frame through the frame-buffer host, which reads and plays on
// the user-interface thread like the operator's commands.

#include "automation/app/FrameBufferProxy.h"

#include "automation/AutomationMember.h"
#include "automation/AutomationWaits.h"
#include "automation/ports/FrameBufferHost.h"
#include "output/Event24Notice.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/log/Logger.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/core/LivenessToken.h"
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
                         int32_t result = 0;
                         try {
                             QString text;
                             if (!MessageText(message, &text)) {
                                 logger.Log(7, "KOVA", "No filename provided to CFrameBufferProxy::Load");
                                 return false;
                             }
                             IFrameBufferHost* host = FrameBufferHost();
                             if (host && host->HasMainFrame()) {
                                 logger.Log(1, "Plugin", "Calling Orvia to Load message %s", text.toUtf8().constData());
                                 result = host->ReadIntoFrameBuffer(buffer->GetNumber(), text, (options & kAppendBit) != 0);
                             }
                         } catch (...) {
                             logger.Log(7, "Plugin", "IFrameBufferProxy::Load caught exception");
                             result = 0;
                         }
                         logger.Log(1, "Plugin", "Message read finished");
                         return result != 0;
                     });
}

bool CFrameBufferProxy::Play(int32_t options, const Variant& effectIn, const Variant& effectOut)
{
    // Every play uses the frame buffer's own cut effects: the buffer keeps
    // the pair of a play as plain pointers, and an effect proxy's effect
    // would go with the proxy while its transition may still run.
    (void)effectIn;
    (void)effectOut;
    return RunMember(this, "CFrameBufferProxy::Play",
                     EntryLine("CFrameBufferProxy::Play", this, QString::asprintf(",options:%d", options)), [&] {
                         CFrameBuffer* buffer = Buffer();
                         IFrameBufferHost* host = FrameBufferHost();
                         if (!buffer || !host || !host->HasMainFrame())
                             return false;
                         if (options == kImmediatePlay)
                             return host->PlayFrameBuffer(buffer->GetNumber(), nullptr) != 0;
                         // The scene shown now is the one whose end the wait follows.
                         CSceneGraph* scene = buffer->GetScene();
                         std::shared_ptr<LivenessToken> alive = scene ? scene->GetLivenessToken() : nullptr;
                         auto done = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual, false);
                         CLogger::Instance().Log(1, "KOVA", "Waiting play on event PlayMsgDone%ld",
                                                 static_cast<long>(std::clock()));
                         if (host->PlayFrameBuffer(buffer->GetNumber(), done) == 0)
                             return false;
                         // Nested waits on every thread: the user-interface thread
                         // must handle the very request it posted, and any other
                         // thread may be sent to by it meanwhile.
                         // A quitting application ends the wait (an error the
                         // member's frame hands to a running script).
                         WaitForAutomation([&done] { return done->IsSet(); }, kEventStepMs);
                         if (alive) {
                             WaitForAutomation(
                                 [&] {
                                     bool running = false;
                                     alive->Access([&] { running = scene->IsRunning(false, true); });
                                     return !running;
                                 },
                                 kScenePollMs);
                         }
                         return true;
                     });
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
