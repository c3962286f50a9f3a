#include "automation/transitionproxies/RuleTest.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "transitions/ConditionText.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <mutex>
#include <set>
#include <vector>

namespace orvia::automation {

namespace {

// A test reads and plays as a test: every enabled rule counts as triggered.
constexpr int32_t kRuleTestTriggers =
    conditions::kTriggerRead | conditions::kTriggerPlay | conditions::kTriggerTesting;

struct RuleTestOutput
{
    bool active = false;
    bool playsAny = false;
    std::vector<CSceneGraph*> scenes; // those not updating out
};

RuleTestOutput ScenesUnderTest(CSceneManager& manager, bool active)
{
    RuleTestOutput output{active, false, {}};
    std::vector<CPlayItem*> items;
    manager.GetPlayMapItems(items);
    for (CPlayItem* item : items) {
        manager.WithItemLocked(item, [&](CPlayItem& held) {
            if (!held.GetScene())
                return;
            output.playsAny = true;
            if ((held.GetPlayState() & PlayState::kUpdateOut) == 0)
                output.scenes.push_back(held.GetScene());
        });
    }
    return output;
}

bool TestOnce(CTransitionRulesMgr& rules, int32_t position, CSceneGraph* external, bool activeBuffer)
{
    CTransitionRule* rule = rules.GetRuleAt(position);
    if (!rule || (!activeBuffer && !rule->EvalOnAllFB()) || rule->OnEventNetwork() || !rule->IsEnabled())
        return false;
    return rule->Evaluate(rules.GetOwnerScene(), external, kRuleTestTriggers) && rule->StopOnResponse();
}

} // namespace

bool TestRuleOnOutputs(CTransitionRulesMgr& rules, int32_t position)
{
    const IRulesHost* host = Service<IRulesHost>();
    IFrameBufferManager* buffers = host ? host->GetFrameBufferManager() : nullptr;
    if (!buffers)
        return false;
    // The outputs' scenes are gathered before the rules lock is taken, as an
    // evaluation does.
    std::vector<RuleTestOutput> outputs;
    std::set<const ISceneOutput*> seen;
    const ISceneOutput* current = buffers->GetFrameBuffer(buffers->GetCurrentNumber());
    for (int32_t number = 0; number <= buffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<CFrameBuffer*>(buffers->GetFrameBuffer(number));
        CSceneManager* manager = buffer ? buffer->GetOutputSceneManager() : nullptr;
        if (!manager || !seen.insert(buffer).second)
            continue;
        outputs.push_back(ScenesUnderTest(*manager, buffer == current));
    }
    const std::lock_guard<std::recursive_mutex> guard(rules.RulesLock());
    bool held = false;
    for (const RuleTestOutput& output : outputs) {
        if (!output.playsAny) {
            held = TestOnce(rules, position, nullptr, output.active) || held;
            continue;
        }
        for (CSceneGraph* scene : output.scenes)
            held = TestOnce(rules, position, scene, output.active) || held;
    }
    return held;
}

} // namespace orvia::automation
