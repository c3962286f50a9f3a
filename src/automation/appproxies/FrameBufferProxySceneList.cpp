// The frame-buffer proxy's scene list: a new empty scene, the scene of the
// focused play map, and a scene of this buffer selected or taken out of its
// play map. A scene is given as a scene proxy; one of another buffer, one
// whose scene is gone, or any other object changes nothing.

#include "automation/appproxies/FrameBufferProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/SceneProxies.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"
#include "scene/graph/SceneGraph.h"

namespace orvia::automation {

namespace {

// The scene event an item gets when it is taken out of its play map.
constexpr int32_t kSceneEventDeleted = 33;

} // namespace

CPlayItem* CFrameBufferProxy::ItemOfScene(CFrameBuffer& buffer, const Variant& sceneProxy, CSceneManager** holder)
{
    *holder = nullptr;
    Variant value;
    if (Failed(sceneProxy.CopyDeref(&value)) || value.Type() != VT_DISPATCH)
        return nullptr;
    auto* proxy = dynamic_cast<CSceneProxy*>(DispatchOf(value));
    if (!proxy)
        return nullptr;
    CPlayItem* item = nullptr;
    proxy->WithScene([&](CSceneGraph& scene) { item = dynamic_cast<CPlayItem*>(scene.GetPlayEntry()); });
    if (!item)
        return nullptr;
    // The buffer renders the scene: one of its play maps holds the item.
    for (CSceneManager* manager : {buffer.GetCanvasSceneManager(), buffer.GetOutputSceneManager()}) {
        if (manager && manager->WithItemLocked(item, [](CPlayItem&) {})) {
            *holder = manager;
            return item;
        }
    }
    return nullptr;
}

bool CFrameBufferProxy::FocusItem(CFrameBuffer& buffer, CSceneManager& manager, CPlayItem& item)
{
    const bool overlay = &manager == buffer.GetOutputSceneManager();
    if (!buffer.SelectSceneByName(&item, overlay, buffer.IsCurrent()))
        return false;
    // On the overlay the focused scene is the active one (the one a stop ends).
    if (overlay)
        manager.SetActiveItem(&item);
    return true;
}

CDispatchObject* CFrameBufferProxy::AddScene()
{
    return RunMember(this, "CFrameBufferProxy::AddScene", EntryLine("CFrameBufferProxy::AddScene", this),
                     [this]() -> CDispatchObject* {
                         CFrameBuffer* buffer = Buffer();
                         if (!buffer)
                             return nullptr;
                         const bool current = buffer->IsCurrent();
                         if (current)
                             buffer->NotifyViews(CFrameBuffer::kHintSceneLeavesView, nullptr);
                         CSceneGraph* scene = buffer->AddScene();
                         if (scene && current) {
                             buffer->NotifyViews(CFrameBuffer::kHintSceneChanged, nullptr);
                             buffer->NotifyViews(CFrameBuffer::kHintSceneArrives, nullptr);
                         }
                         return NewSceneProxy(scene);
                     });
}

CDispatchObject* CFrameBufferProxy::SceneWithFocus()
{
    return RunMember(this, "CFrameBufferProxy::SceneWithFocus", EntryLine("CFrameBufferProxy::SceneWithFocus", this),
                     [this]() -> CDispatchObject* {
                         CFrameBuffer* buffer = Buffer();
                         if (!buffer)
                             return nullptr;
                         // The overlay play map has the focus while the output is selected.
                         CSceneManager* focused = buffer->GetOutputSelected() ? buffer->GetOutputSceneManager()
                                                                               : buffer->GetCanvasSceneManager();
                         return focused ? NewSceneProxy(focused->GetCurrentScene()) : nullptr;
                     });
}

bool CFrameBufferProxy::SelectScene(const Variant& sceneProxy)
{
    return RunMember(this, "CFrameBufferProxy::SelectScene", EntryLine("CFrameBufferProxy::SelectScene", this), [&] {
        CFrameBuffer* buffer = Buffer();
        CSceneManager* manager = nullptr;
        CPlayItem* item = buffer ? ItemOfScene(*buffer, sceneProxy, &manager) : nullptr;
        if (!item)
            return false;
        // The item's play map takes the focus and the item becomes its
        // current one; the current buffer's views are told (its scene list
        // selects it).
        return FocusItem(*buffer, *manager, *item);
    });
}

bool CFrameBufferProxy::DeleteScene(const Variant& sceneProxy)
{
    return RunMember(this, "CFrameBufferProxy::DeleteScene", EntryLine("CFrameBufferProxy::DeleteScene", this), [&] {
        CFrameBuffer* buffer = Buffer();
        CSceneManager* manager = nullptr;
        CPlayItem* item = buffer ? ItemOfScene(*buffer, sceneProxy, &manager) : nullptr;
        if (!item)
            return false;
        const int32_t size = manager->GetPlayMapSize();
        CLogger::Instance().Log(1, "Plugin", "FrameBuffer.DeleteScene called on SceneProxy %p; FB%d\n",
                                static_cast<const void*>(DispatchOf(sceneProxy)), buffer->GetNumber());
        const bool current = buffer->IsCurrent();
        if (manager == buffer->GetOutputSceneManager() && manager->IsOutputRunning()) {
            // A scene on a running output leaves through the output path:
            // the play ends it and takes it off.
            item->SetPlayState(PlayState::kFinal, true);
            manager->SetRestart(true);
            manager->StartOutput();
            return true;
        }
        if (size > 1) {
            manager->RemoveScene(item);
            if (current)
                buffer->NotifyViews(CFrameBuffer::kHintOutputsChanged, nullptr);
            if (IPluginEvents* events = Service<IPluginEvents>())
                events->FireEventEx(kSceneEventDeleted, Variant::FromString(QString::number(item->GetId())));
            // Out of every play map now: dropped as the output drops one
            // (the main window told, the item deleted once no canvas
            // playback draws it any more).
            buffer->OnItemDropped(item);
            return true;
        }
        // The last scene: the play map is cleared; the canvas is never left
        // without a message, so an empty one takes its place there.
        CLogger::Instance().Log(3, "Main", "Erasing canvas");
        manager->ClearScene();
        if (manager == buffer->GetCanvasSceneManager())
            buffer->AddScene();
        return true;
    });
}

void CFrameBufferProxy::EndOutput()
{
    RunMember(this, "CFrameBufferProxy::EndOutput", EntryLine("CFrameBufferProxy::EndOutput", this), [this] {
        CFrameBuffer* buffer = Buffer();
        // Every scene of the overlay play map leaves the output.
        if (CSceneManager* overlay = buffer ? buffer->GetOutputSceneManager() : nullptr)
            overlay->EndOutput();
    });
}

} // namespace orvia::automation
