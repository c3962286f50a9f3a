#include "playlist/executor/PlayListOutputs.h"

#include "scene/safety/LivenessToken.h"
#include "document/TimelineDoc.h"
#include "mainframe/ports/ControlPanel.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/PlaylistLinePlay.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipPrimitive.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <memory>

namespace orvia::playlist {

namespace {

// A scene that never starts to run counts as played after this long.
constexpr auto kStartGrace = std::chrono::milliseconds(1500);

CFrameBuffer* PlaylistOutput(int32_t number)
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    if (!manager)
        return nullptr;
    return dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number == 0 ? manager->GetCurrentNumber() : number));
}

} // namespace

bool CPlayListOutputs::FindTake(int32_t number, std::optional<PlayListTakeScene>* scene)
{
    CFrameBuffer* buffer = PlaylistOutput(number);
    if (!buffer)
        return false;
    CSceneGraph* shown = buffer->GetScene();
    if (!shown)
        return true;
    const std::shared_ptr<LivenessToken> alive = shown->GetLivenessToken();
    const auto since = std::chrono::steady_clock::now();
    auto started = std::make_shared<bool>(false);
    PlayListTakeScene watch;
    watch.name = shown->GetMessageName();
    watch.completed = [alive, shown, buffer, since, started] {
        bool running = false;
        bool still = false;
        const bool present = alive && alive->Access([&] {
            still = shown->IsStatic(false);
            running = shown->IsRunning(false, true) || buffer->IsRunning();
        });
        if (!present || still)
            return true;
        if (running) {
            *started = true;
            return false;
        }
        return *started || std::chrono::steady_clock::now() - since > kStartGrace;
    };
    *scene = std::move(watch);
    return true;
}

bool CPlayListOutputs::TakeLine(int32_t number, bool synchronous, PlaylistLineRequest& line)
{
    CFrameBuffer* buffer = PlaylistOutput(number);
    return buffer && buffer->PlayPlaylistLine(synchronous, &line);
}

// The clip object of the canvas's current node: the document's selection
// is read on the user-interface thread, where it changes.
PlayListClip CPlayListOutputs::CurrentClip()
{
    PlayListClip found;
    const auto look = [&found] {
        CTimelineDoc* document = Service<CTimelineDoc>();
        CNode* node = document ? document->GetSelectedNode() : nullptr;
        const auto* clip = node ? dynamic_cast<const CClipPrimitive*>(node->GetPrimitive()) : nullptr;
        if (!clip)
            return;
        found.exists = true;
        found.name = clip->GetClip().GetClipName();
        found.loop = clip->GetClip().GetLoop();
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        look();
    else
        QMetaObject::invokeMethod(application, look, Qt::BlockingQueuedConnection);
    return found;
}

bool CPlayListOutputs::CueClipOnCurrentBuffer()
{
    CFrameBuffer* buffer = PlaylistOutput(0);
    if (!buffer)
        return false;
    buffer->ApplyFrameToScene(buffer->GetScene());
    return true;
}

void CPlayListOutputs::EraseCurrentOutput()
{
    if (CTimelineDoc* document = Service<CTimelineDoc>())
        document->EraseOutputs(document->GetFrameBufferNumber());
}

bool CPlayListOutputs::HasSqueezeback()
{
    return Service<IControlPanel>() != nullptr;
}

void CPlayListOutputs::ShowMessage(const QString& text)
{
    PromptRequest request;
    request.text = text;
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace orvia::playlist
