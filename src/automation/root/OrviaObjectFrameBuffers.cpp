// The root object's ways to the frame buffers: a new frame-buffer proxy per
// call, a scene by its play item's id, the alternate property manager
// taken from a frame buffer's current play item, the canvas view's picture
// transferred to the current frame buffer, and the frame rate.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/FrameBufferProxy.h"
#include "automation/appproxies/SceneProxies.h"
#include "automation/ports/AlternatePropertyManager.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/ports/RootObjectHost.h"
#include "gl/Rounding.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"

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
// SetPropertyManager: this number, like the current frame buffer's, clears
// the alternate property manager.
constexpr int32_t kClearAlternate = -1;
// The active canvas view keeps its frame rate to this many decimals.
constexpr int kViewRateDecimals = 4;
constexpr const char* kPluginChannel = "Plugin";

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

namespace {

// The name of the play item a frame buffer shows now; empty without one.
QString CurrentItemName(CFrameBuffer* buffer)
{
    CPlayItem* item = buffer ? buffer->GetCurrentItem() : nullptr;
    return item ? item->GetName() : QString();
}

// The plug-in property manager of a play item's scene; null without one.
IPropertyManager* ItemPropertyManager(CPlayItem& item)
{
    CSceneGraph* scene = item.GetScene();
    return scene ? scene->GetPropertyManager() : nullptr;
}

} // namespace

void COrviaObject::SetPropertyManager(int32_t frameBuffer)
{
    RunMember(this, "COrviaObject::SetPropertyManager",
              EntryLine("COrviaObject::SetPropertyManager", this, QString::asprintf(",frameBuffer=%d", frameBuffer)),
              [&] {
                  IFrameBufferHost* host = FrameBufferHost();
                  const int32_t current = host ? host->CurrentFrameBufferNumber() : -1;
                  if (current < 0)
                      return; // no canvas document
                  IAlternatePropertyManager* holder = AlternatePropertyManagerHolder();
                  CLogger& logger = CLogger::Instance();
                  if (frameBuffer == current || frameBuffer == kClearAlternate) {
                      logger.Log(1, kPluginChannel, "Clearing Alternate Property Manager");
                      if (holder)
                          holder->SetAlternatePropertyManager(nullptr);
                      return;
                  }
                  CFrameBuffer* buffer = host->FindFrameBuffer(frameBuffer);
                  CPlayItem* item = buffer ? buffer->GetCurrentItem() : nullptr;
                  if (!item)
                      return; // the alternate stays as it was
                  logger.Log(3, kPluginChannel,
                             "Activating Property Manager for scene \"%s\" in FB%d (scene \"%s\" in FB%d was active)",
                             item->GetName().toUtf8().constData(), frameBuffer,
                             CurrentItemName(host->FindFrameBuffer(current)).toUtf8().constData(), current);
                  if (!holder) {
                      logger.Log(3, kPluginChannel, "No plug-in host holds an alternate property manager");
                      return;
                  }
                  holder->SetAlternatePropertyManager(ItemPropertyManager(*item));
              });
}

void COrviaObject::TransferView(int32_t frameBuffer)
{
    RunMember(this, "COrviaObject::TransferView",
              EntryLine("COrviaObject::TransferView", this, QString::asprintf(",frameBuffer=%d", frameBuffer)), [] {
                  // The number is not used: the view goes to the current frame buffer.
                  if (IOutputChannelHost* host = OutputChannelHost())
                      host->TransferActiveCanvasView();
              });
}

float COrviaObject::GetFrameRate()
{
    return RunMember(this, "COrviaObject::GetFrameRate", EntryLine("COrviaObject::GetFrameRate", this), [] {
        IRootObjectHost* host = RootObjectHost();
        float rate = 0.0f;
        if (!host || !host->MainFrameFramesPerSecond(&rate))
            return 0.0f;
        return rate;
    });
}

void COrviaObject::SetFrameRate(float framesPerSecond)
{
    RunMember(this, "COrviaObject::SetFrameRate",
              EntryLine("COrviaObject::SetFrameRate", this,
                        QString::asprintf(",framesPerSecond=%f", static_cast<double>(framesPerSecond))),
              [&] {
                  IRootObjectHost* host = RootObjectHost();
                  if (!host)
                      return;
                  // The main frame takes only a rate above 0; the view takes any.
                  host->SetMainFrameFramesPerSecond(framesPerSecond);
                  host->SetActiveCanvasFrameRate(RoundToDecimals(framesPerSecond, kViewRateDecimals));
              });
}

} // namespace orvia::automation
