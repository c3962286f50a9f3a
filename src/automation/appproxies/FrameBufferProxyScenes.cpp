// The frame-buffer proxy's scenes: the scene the buffer shows, the scenes of
// its two play maps (the overlay play map is the output's, the main one the
// canvas's), and the finders by play-item id, name, file, description and
// GUID. Scene proxies come from the scene proxy factory (ISceneProxyFactory,
// a service of the automation scene proxies); without it these members
// answer null and an empty list.

#include "automation/appproxies/FrameBufferProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/SceneProxies.h"
#include "automation/ports/FrameBufferHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputDocument.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/AutomationProxy.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvia::automation {

namespace {

// Scenes: options of 200 and above list the scenes' own proxies and ask the
// main frame to stop its current frame buffer; 100 to 199 list own proxies;
// below 100 new ones. What remains chooses the play maps.
constexpr int32_t kOwnProxiesAndStop = 200;
constexpr int32_t kOwnProxies = 100;
constexpr int32_t kMainThenOverlay = 0;
constexpr int32_t kOverlayOnly = 2;
// The digits a text begins with as a number (0 when it begins with none).
int32_t LeadingId(const QString& text)
{
    int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = std::min<int64_t>(value * 10 + (c.unicode() - u'0'), INT32_MAX);
    }
    return static_cast<int32_t>(value);
}

} // namespace

CDispatchObject* CFrameBufferProxy::GetScene()
{
    return RunMember(this, "CFrameBufferProxy::GetScene", EntryLine("CFrameBufferProxy::GetScene", this),
                     [this]() -> CDispatchObject* {
                         CFrameBuffer* buffer = Buffer();
                         return buffer ? NewSceneProxy(buffer->GetScene()) : nullptr;
                     });
}

CDispatchObject* CFrameBufferProxy::SceneBy(const char* logName, const QString& text,
                                            const std::function<CPlayItem*(CFrameBuffer&)>& find)
{
    return RunMember(this, logName, EntryLine(logName, this, QStringLiteral(",\"%1\"").arg(text)),
                     [&]() -> CDispatchObject* {
                         CFrameBuffer* buffer = Buffer();
                         CPlayItem* item = buffer ? find(*buffer) : nullptr;
                         return item ? NewSceneProxy(item->GetScene()) : nullptr;
                     });
}

CDispatchObject* CFrameBufferProxy::SceneByID(const QString& id)
{
    const int32_t wanted = LeadingId(id);
    return SceneBy("CFrameBufferProxy::SceneByID", id,
                   [wanted](CFrameBuffer& buffer) { return buffer.GetSceneByID(wanted); });
}

CDispatchObject* CFrameBufferProxy::SceneByName(const QString& name)
{
    return SceneBy("CFrameBufferProxy::SceneByName", name,
                   [&](CFrameBuffer& buffer) { return buffer.GetSceneByName(name, CFrameBuffer::kSearchBoth); });
}

CDispatchObject* CFrameBufferProxy::SceneByFilename(const QString& file)
{
    return SceneBy("CFrameBufferProxy::SceneByFilename", file,
                   [&](CFrameBuffer& buffer) { return buffer.GetSceneByFilename(file, CFrameBuffer::kSearchBoth); });
}

CDispatchObject* CFrameBufferProxy::SceneByDescription(const QString& text)
{
    return SceneBy("CFrameBufferProxy::SceneByDescription", text,
                   [&](CFrameBuffer& buffer) {
                       return buffer.GetSceneByDescription(text, CFrameBuffer::kSearchBoth);
                   });
}

CDispatchObject* CFrameBufferProxy::SceneByGUID(const QString& guid, const Variant& select)
{
    CPlayItem* item = nullptr;
    CDispatchObject* found = SceneBy("CFrameBufferProxy::SceneByGUID", guid, [&](CFrameBuffer& buffer) {
        item = buffer.GetSceneByGUID(guid, CFrameBuffer::kFindByGuid);
        return item;
    });
    // A true boolean second argument also selects the scene found, unless
    // it is the buffer's current one already.
    Variant flag;
    VARIANT_BOOL chosen = VARIANT_FALSE;
    const bool wanted = Succeeded(select.CopyDeref(&flag)) && !flag.IsMissing() && flag.Type() != VT_EMPTY
                        && Succeeded(flag.ChangeTypeToBool(&chosen)) && chosen != VARIANT_FALSE;
    CFrameBuffer* buffer = Buffer();
    if (found && wanted && item && buffer) {
        // Looked up again: the item found may have left its play map meanwhile.
        CPlayItem* again = buffer->GetSceneByGUID(guid, CFrameBuffer::kFindByGuid);
        CSceneManager* output = buffer->GetOutputSceneManager();
        CSceneManager* holder =
            again && output && output->WithItemLocked(again, [](CPlayItem&) {}) ? output : buffer->GetCanvasSceneManager();
        if (again && holder && again != buffer->GetCurrentItem())
            FocusItem(*buffer, *holder, *again);
        if (IOutputDocument* document = buffer->GetOutputDocument())
            document->SetSelectedSceneGUID(guid);
    }
    return found;
}

Variant CFrameBufferProxy::Scenes(const Variant& options)
{
    return RunMember(this, "CFrameBufferProxy::Scenes", EntryLine("CFrameBufferProxy::Scenes", this), [&] {
        CFrameBuffer* buffer = Buffer();
        if (!buffer)
            return Variant();
        // Missing or empty options are 0; a value that does not convert is
        // the conversion error (the frame answers the empty result).
        Variant given;
        int32_t choice = 0;
        HRESULT hr = options.CopyDeref(&given);
        if (Succeeded(hr) && given.Type() != VT_EMPTY && !given.IsMissing())
            hr = given.ChangeTypeToI4(&choice);
        if (Failed(hr))
            throw CDispatchException(hr, QString());
        bool own = false;
        if (choice >= kOwnProxiesAndStop) {
            choice -= kOwnProxiesAndStop;
            own = true;
            if (IFrameBufferHost* host = FrameBufferHost())
                host->RequestStopCurrentFrameBuffer();
        } else if (choice >= kOwnProxies) {
            choice -= kOwnProxies;
            own = true;
        }
        std::vector<CSceneManager*> maps;
        if (choice == kMainThenOverlay)
            maps = {buffer->GetCanvasSceneManager(), buffer->GetOutputSceneManager()};
        else if (choice == kOverlayOnly)
            maps = {buffer->GetOutputSceneManager()};
        else
            maps = {buffer->GetCanvasSceneManager()};
        std::vector<Variant> elements;
        std::vector<IAutomationProxy*> proxies;
        for (CSceneManager* manager : maps) {
            if (!manager)
                continue;
            // Walked under the scene manager's lock, in play-map order.
            manager->GetSceneProxies(proxies, !own);
            for (IAutomationProxy* proxy : proxies) {
                // A scene's own proxy stays the scene's: the list gets a reference of its own.
                CDispatchObject* object = own ? dynamic_cast<CDispatchObject*>(proxy) : SceneDispatchOf(proxy);
                if (!object)
                    continue;
                if (own)
                    object->AddRef();
                elements.push_back(Variant::FromDispatch(object));
            }
        }
        return Variant::FromArray(std::move(elements));
    });
}

CDispatchObject* CFrameBufferProxy::SceneForUpdate()
{
    return RunMember(this, "CFrameBufferProxy::SceneForUpdate", EntryLine("CFrameBufferProxy::SceneForUpdate", this),
                     [this]() -> CDispatchObject* {
                         CFrameBuffer* buffer = Buffer();
                         CSceneManager* main = buffer ? buffer->GetSceneManager(false) : nullptr;
                         CSceneManager* overlay = buffer ? buffer->GetSceneManager(true) : nullptr;
                         if (!main || !overlay)
                             return nullptr;
                         CPlayItem* updated = overlay->IdentifyUpdateTransitions(main->GetCurrentItem(), false);
                         CDispatchObject* proxy = nullptr;
                         // The item found is read only while the overlay still holds it.
                         if (updated)
                             overlay->WithItemLocked(updated,
                                                     [&](CPlayItem& item) { proxy = NewSceneProxy(item.GetScene()); });
                         return proxy;
                     });
}

} // namespace orvia::automation
