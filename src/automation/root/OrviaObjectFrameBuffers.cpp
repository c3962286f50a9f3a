// The root object's ways to the frame buffers: a new frame-buffer proxy per
// call, and a scene by its play item's id.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/app/FrameBufferProxy.h"
#include "automation/app/SceneProxies.h"
#include "automation/ports/FrameBufferHost.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"

#include <vector>

namespace orvia::automation {

CDispatchObject* COrviaObject::FrameBuffer(int32_t number)
{
    return RunMember(this, "COrviaObject::FrameBuffer",
                     EntryLine("COrviaObject::FrameBuffer", this,
                               QString::asprintf(",ctx=%s,frameBuffer=%d", m_context.toUtf8().constData(), number)),
                     [&]() -> CDispatchObject* {
                         IFrameBufferHost* host = FrameBufferHost();
                         CFrameBuffer* buffer = host ? host->FindFrameBuffer(number) : nullptr;
                         return buffer ? new CFrameBufferProxy(buffer, this) : nullptr;
                     });
}

namespace {

// GetScene looks in the frame buffers numbered below this after the current one.
constexpr int32_t kSceneSearchBuffers = 5;

// The play item with the id on the buffer: its overlay play map, then its main one.
CPlayItem* ItemById(CFrameBuffer& buffer, int32_t id)
{
    for (CSceneManager* manager : {buffer.GetOutputSceneManager(), buffer.GetCanvasSceneManager()}) {
        if (CPlayItem* item = manager ? manager->GetItemById(id) : nullptr)
            return item;
    }
    return nullptr;
}

} // namespace

CDispatchObject* COrviaObject::GetScene(int32_t index)
{
    return RunMember(this, "COrviaObject::GetScene",
                     EntryLine("COrviaObject::GetScene", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         IFrameBufferHost* host = FrameBufferHost();
                         if (!host)
                             return nullptr;
                         const int32_t current = host->CurrentFrameBufferNumber();
                         std::vector<int32_t> order{current};
                         for (int32_t number = 0; number < kSceneSearchBuffers; ++number) {
                             if (number != current)
                                 order.push_back(number);
                         }
                         for (int32_t number : order) {
                             CFrameBuffer* buffer = host->FindFrameBuffer(number);
                             if (CPlayItem* item = buffer ? ItemById(*buffer, index) : nullptr)
                                 return NewSceneProxy(item->GetScene());
                         }
                         return nullptr;
                     });
}

} // namespace orvia::automation
