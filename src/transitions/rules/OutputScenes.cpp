#include "transitions/rules/OutputScenes.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"

namespace orvia::transitions {

std::vector<OutputScene> ScenesOnOutput(orvia::CFrameBuffer& buffer)
{
    std::vector<OutputScene> scenes;
    orvia::CSceneManager* manager = buffer.GetOutputSceneManager();
    if (!manager) {
        return scenes;
    }
    std::vector<orvia::CPlayItem*> items;
    manager->GetPlayMapItems(items);
    for (orvia::CPlayItem* item : items) {
        manager->WithItemLocked(item, [&](orvia::CPlayItem& held) {
            scenes.push_back({held.GetScene(), held.GetFileName(),
                              (held.GetPlayState() & orvia::PlayState::kUpdateOut) != 0});
        });
    }
    return scenes;
}

} // namespace orvia::transitions
