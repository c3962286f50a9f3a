// The canvas document's calls of the conditional-transition rules: after a
// message was read into the canvas, and at the end of a template update.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransitionRules.h"

#include <set>
#include <vector>

void CTimelineDoc::HoldReadRules(bool held)
{
    m_state->m_readRulesHeld = held;
}

void CTimelineDoc::EvaluateReadRules(CSceneGraph* scene)
{
    if (scene && !m_state->m_readRulesHeld) {
        scene->GetTransitionRules().Evaluate(orvia::ITransitionRules::kReadTrigger);
    }
}

void CTimelineDoc::EvaluateUpdateRules()
{
    orvia::IFrameBufferManager* buffers = m_state->m_frameBuffers.get();
    if (!buffers) {
        return;
    }
    std::set<const orvia::CFrameBuffer*> seen;
    // Numbers from 0 to the count reach every buffer whether they count from 0 or 1.
    for (int32_t number = 0; number <= buffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(buffers->GetFrameBuffer(number));
        orvia::CSceneManager* output = buffer ? buffer->GetOutputSceneManager() : nullptr;
        if (!output || !seen.insert(buffer).second) {
            continue;
        }
        std::vector<orvia::CPlayItem*> items;
        output->GetPlayMapItems(items);
        std::vector<CSceneGraph*> scenes;
        for (orvia::CPlayItem* item : items) {
            output->WithItemLocked(item, [&](orvia::CPlayItem& held) {
                if (held.GetScene()) {
                    scenes.push_back(held.GetScene());
                }
            });
        }
        for (CSceneGraph* scene : scenes) {
            scene->GetTransitionRules().Evaluate(orvia::ITransitionRules::kUpdateTrigger);
        }
    }
    if (CSceneGraph* canvas = GetCurrentScene()) {
        canvas->GetTransitionRules().SnapshotTemplateContents();
    }
}
