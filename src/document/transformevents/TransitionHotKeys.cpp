// CTransitionHotKeys: which scenes a hot key is offered to, and the offer.

#include "document/transformevents/TransitionHotKeys.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransformEvents.h"
#include "document/transformevents/TransformEventMgr.h"

#include <algorithm>

namespace {

// A play item's scene counts while its state word is set and not marked inactive.
constexpr uint32_t kInactiveMark = 0x8000;

bool IsActiveScene(const CSceneGraph* scene)
{
    const uint32_t word = scene ? scene->GetPlayStateWord() : 0;
    return word != 0 && (word & kInactiveMark) == 0;
}

} // namespace

CTransitionHotKeys::CTransitionHotKeys(orvia::IFrameBufferManager& channels) : m_channels(channels) {}

std::vector<CSceneGraph*> CTransitionHotKeys::PlayingScenes() const
{
    std::vector<CSceneGraph*> scenes;
    const auto add = [&scenes](CSceneGraph* scene) {
        if (scene && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
            scenes.push_back(scene);
    };
    for (int32_t number = 1; number < m_channels.GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(m_channels.GetFrameBuffer(number));
        orvia::CSceneManager* output = buffer ? buffer->GetOutputSceneManager() : nullptr;
        if (!output || !buffer->IsRunning())
            continue;
        if (orvia::CPlayItem* active = output->GetActiveItem())
            add(active->GetScene());
        std::vector<orvia::CPlayItem*> items;
        output->GetPlayMapItems(items);
        for (orvia::CPlayItem* item : items) {
            if (IsActiveScene(item->GetScene()))
                add(item->GetScene());
        }
    }
    return scenes;
}

bool CTransitionHotKeys::OnKey(const Key& key)
{
    if (!key.down || key.scanCode == 0)
        return false;
    bool taken = false;
    for (CSceneGraph* scene : PlayingScenes()) {
        auto* manager = dynamic_cast<CTransformEventMgr*>(&scene->GetTransformEvents());
        if (manager && manager->ActivateByHotKey(key.scanCode, key.ctrl, key.alt, key.shift))
            taken = true;
    }
    return taken;
}
