// The network-transition thread serving the queries that arrived: a rule
// or a condition evaluated on every scene on this machine's outputs and
// answered once per scene, a transition activated or given a role in the
// named message, "no scene" answered when nothing was there to act on.

#include "transitions/network/ConditionalTransitionSpinThreadPrivate.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/TransformEvents.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionCondition.h"
#include "transitions/network/NetworkLog.h"
#include "transitions/network/NetworkMessages.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <set>

namespace orvia::transitions {

namespace {

constexpr const char* kEveryFrameBuffer = "FBALL";
constexpr uint32_t kLowestRole = 1;
constexpr uint32_t kHighestRole = 4;

struct ServedScene
{
    CSceneGraph* scene = nullptr;
    std::shared_ptr<orvia::LivenessToken> alive;
};

// The scenes on an output that serving acts on (none that is leaving by an
// update transition); `empty` when the output holds no scene at all.
std::vector<ServedScene> ServedScenesOf(orvia::CFrameBuffer& buffer, bool& empty)
{
    std::vector<ServedScene> scenes;
    empty = true;
    orvia::CSceneManager* manager = buffer.GetOutputSceneManager();
    if (!manager) {
        return scenes;
    }
    std::vector<orvia::CPlayItem*> items;
    manager->GetPlayMapItems(items);
    empty = items.empty();
    for (orvia::CPlayItem* item : items) {
        manager->WithItemLocked(item, [&scenes](orvia::CPlayItem& held) {
            CSceneGraph* scene = held.GetScene();
            if (scene && (held.GetPlayState() & orvia::PlayState::kUpdateOut) == 0) {
                scenes.push_back({scene, scene->GetLivenessToken()});
            }
        });
    }
    return scenes;
}

// Runs fn with the origin record's scene while it lives, else with none.
template <class Fn>
void WithOriginScene(const NetworkQuery* origin, Fn&& fn)
{
    if (origin && origin->scene && origin->sceneAlive
        && origin->sceneAlive->Access([&] { fn(origin->scene); })) {
        return;
    }
    fn(static_cast<CSceneGraph*>(nullptr));
}

const char* RuleNameOf(const NetworkQuery& record)
{
    return record.rule ? record.rule->GetName().c_str() : "???";
}

} // namespace

void SpinThreadState::ServerCheckReceivedQueries(std::vector<NetworkQuery>& queries)
{
    for (const NetworkQuery& record : queries) {
        NetworkLog(kNetworkTraceLevel, "Server checking rcvd query with guid: %s rcvd on socket (%s)",
                   record.guid.Text().constData(), record.connection->GetConnectionInfo().constData());
        ProcessReceivedQuery(record);
        NetworkLog(kNetworkTraceLevel, "Server completed query processing");
    }
    queries.clear();
}

void SpinThreadState::ProcessReceivedQuery(const NetworkQuery& record)
{
    if (EvaluateReceivedQuery(record)) {
        return;
    }
    NetworkLog(kNetworkNoticeLevel, "Query failed on \"%s\" position %d; No Scene to Evaluate", RuleNameOf(record),
               record.position);
    record.connection->Write(EncodeNoSceneResponse(record.guid));
}

const NetworkQuery* SpinThreadState::FindOriginQuery(const NetworkQuery& record) const
{
    for (const NetworkQuery& query : masterQueries) {
        if (query.guid == record.guid) {
            return &query;
        }
        for (const NetworkQuery& child : query.children) {
            if (child.guid == record.guid) {
                return &child;
            }
        }
    }
    return nullptr;
}

bool SpinThreadState::EvaluateReceivedQuery(const NetworkQuery& record)
{
    const orvia::IRulesHost* host = orvia::Service<orvia::IRulesHost>();
    orvia::IFrameBufferManager* buffers = host ? host->GetFrameBufferManager() : nullptr;
    if (!buffers) {
        return false;
    }
    if (record.type == kTransitionQueryActivate) {
        NetworkLog(kNetworkTraceLevel, "Rcvd Request to activate \"%s\" in \"%s\" on %s",
                   record.transitionName.constData(), record.messageName.constData(), record.frameBufferText.constData());
    } else if (record.type == kTransitionQueryAssignRole) {
        NetworkLog(kNetworkTraceLevel, "Rcvd Request to assign transition type %d to \"%s\" in \"%s\" on %s",
                   static_cast<int>(record.transitionType), record.transitionName.constData(),
                   record.messageName.constData(), record.frameBufferText.constData());
    }
    const bool fromSelf = IsFromThisMachine(record.connection->PeerAddress());
    const NetworkQuery* origin = fromSelf ? FindOriginQuery(record) : nullptr;
    bool handled = false;
    std::set<const orvia::CFrameBuffer*> seen;
    // Numbers from 0 to the count take every output whether they count
    // from 0 or from 1.
    for (int32_t number = 0; number <= buffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(buffers->GetFrameBuffer(number));
        if (!buffer || !seen.insert(buffer).second) {
            continue;
        }
        bool empty = true;
        for (const ServedScene& served : ServedScenesOf(*buffer, empty)) {
            handled = true;
            served.alive->Access([&] { EvaluateQueryOnScene(origin, *buffer, served.scene, record); });
        }
        if (empty && fromSelf) {
            handled = true;
            EvaluateQueryOnScene(origin, *buffer, nullptr, record);
        }
    }
    return handled;
}

void SpinThreadState::EvaluateQueryOnScene(const NetworkQuery* origin, const orvia::CFrameBuffer& buffer,
                                           CSceneGraph* scene, const NetworkQuery& record)
{
    const int32_t triggerMask = static_cast<int32_t>(record.triggerMask) | conditions::kTriggerNetwork;
    if (record.type == kTransitionQueryActivate || record.type == kTransitionQueryAssignRole) {
        if (!scene) {
            NetworkLog(kNetworkSceneLevel, "No scene to evaluate");
            return;
        }
        ServeTransitionQuery(buffer, *scene, record);
        return;
    }
    if (record.type == kRuleQuery && record.rule) {
        WithOriginScene(origin, [&](CSceneGraph* originScene) {
            const bool result = record.rule->Evaluate(originScene, scene, triggerMask);
            record.connection->Write(EncodeEvaluationResponse(kEvaluationResponse, result, record.guid));
            servingRules->ActivateResponses(*record.rule, originScene, originScene, result, triggerMask);
        });
        return;
    }
    if (record.type == kComplexQuery && record.condition) {
        WithOriginScene(origin, [&](CSceneGraph* originScene) {
            const bool result = record.condition->Evaluate(originScene, scene, triggerMask);
            record.connection->Write(EncodeEvaluationResponse(kComplexEvaluationResponse, result, record.guid));
        });
    }
}

void SpinThreadState::ServeTransitionQuery(const orvia::CFrameBuffer& buffer, CSceneGraph& scene,
                                           const NetworkQuery& record)
{
    // Both names compare exactly, letter case included.
    const QByteArray frameBufferName = buffer.GetShortName().toLocal8Bit();
    if (record.frameBufferText != kEveryFrameBuffer && record.frameBufferText != frameBufferName) {
        return;
    }
    if (scene.GetMessageName().toLocal8Bit() != record.messageName) {
        return;
    }
    const QString transition = QString::fromLocal8Bit(record.transitionName);
    if (record.type == kTransitionQueryActivate) {
        NetworkLog(kNetworkTraceLevel, "Activating \"%s\" in \"%s\" on FB%d", record.transitionName.constData(),
                   record.messageName.constData(), buffer.GetNumber());
        scene.ActivateTransform(transition, CSceneGraph::kRefreshViews);
        return;
    }
    NetworkLog(kNetworkTraceLevel, "Assigning transition type %d to \"%s\" in \"%s\" on FB%d",
               static_cast<int>(record.transitionType), record.transitionName.constData(),
               record.messageName.constData(), buffer.GetNumber());
    if (record.transitionType >= kLowestRole && record.transitionType <= kHighestRole) {
        scene.GetTransformEvents().AssignRole(static_cast<int32_t>(record.transitionType), transition);
    }
}

} // namespace orvia::transitions
