// A rules manager's evaluation against the scenes on output, and the
// responses it applies.

#include "transitions/rules/TransitionRulesMgr.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/TransformEvents.h"
#include "transitions/ConditionNodes.h"
#include "transitions/ConditionText.h"
#include "transitions/NetworkTarget.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/rules/OutputScenes.h"

#include <QString>

#include <set>
#include <vector>

namespace {

// Roles of a scene's transitions.
constexpr int32_t kRoleUpdateIn = 1;
constexpr int32_t kRoleUpdateOut = 2;
constexpr int32_t kRoleEffectIn = 3;
constexpr int32_t kRoleEffectOut = 4;
// Transition queries of the network thread: activate, and assign a role.
constexpr int32_t kQueryActivate = 4;
constexpr int32_t kQueryAssignRole = 5;

constexpr const char* kRulesChannel = "ConditionalTransition";

using orvia::transitions::OutputScene;
using orvia::transitions::ScenesOnOutput;

QByteArray SceneNameOf(const CSceneGraph* scene)
{
    return scene ? scene->GetMessageName().toLocal8Bit() : QByteArray();
}

bool AppliesLocally(const std::string& response)
{
    return !response.empty() && !orvia::transitions::IsNetworkTarget(QString::fromLocal8Bit(response.c_str()));
}

// A response naming no transition of the scene (an empty one too) clears the
// role; one that is a network target is not applied here. A changed update
// role is announced to the scene's views.
void AssignRoleOf(CSceneGraph* scene, int32_t role, const std::string& response)
{
    const QString name = QString::fromLocal8Bit(response.c_str());
    if (orvia::transitions::IsNetworkTarget(name)) {
        return;
    }
    orvia::ITransformEvents& events = scene->GetTransformEvents();
    if (role == kRoleUpdateIn || role == kRoleUpdateOut) {
        events.AssignRoleAndNotify(role, name);
    } else {
        events.AssignRole(role, name);
    }
}

void ActivateTransitionOf(CSceneGraph* scene, const std::string& response)
{
    if (AppliesLocally(response)) {
        scene->GetTransformEvents().ActivateEvent(QString::fromLocal8Bit(response.c_str()));
    }
}

void TraceScene(const char* format, const CSceneGraph* scene, const std::string& first, const std::string& second)
{
    if (!CLogger::Instance().IsEnabled()) {
        return;
    }
    const QByteArray name = SceneNameOf(scene);
    CLogger::Instance().Log(1, kRulesChannel, format, name.constData(), name.constData(),
                            static_cast<const void*>(scene), first.c_str(), second.c_str());
}

void SendTransitionQuery(orvia::INetworkTransitionThread& network, const std::string& response, int32_t type,
                         int32_t role)
{
    QStringList pieces;
    if (response.empty() || !orvia::transitions::ParseNetworkTarget(QString::fromLocal8Bit(response.c_str()), pieces)) {
        return;
    }
    network.QueueTransitionQuery(type, pieces[0], pieces[1], pieces[2], pieces[3], role);
}

// The four role responses of a group sent to the machines they name, in
// the order update-in, effect-in, update-out, effect-out.
struct RoleResponses
{
    const std::string& updateIn;
    const std::string& effectIn;
    const std::string& updateOut;
    const std::string& effectOut;
};

// `traceIn` and `traceOut` are the group's trace lines, each with the
// effect and the update text.
void SendRoleQueries(orvia::INetworkTransitionThread& network, const RoleResponses& r, const char* traceIn,
                     const char* traceOut)
{
    orvia::conditions::Trace(traceIn, r.effectIn.c_str(), r.updateIn.c_str());
    orvia::conditions::Trace(traceOut, r.effectOut.c_str(), r.updateOut.c_str());
    SendTransitionQuery(network, r.updateIn, kQueryAssignRole, kRoleUpdateIn);
    SendTransitionQuery(network, r.effectIn, kQueryAssignRole, kRoleEffectIn);
    SendTransitionQuery(network, r.updateOut, kQueryAssignRole, kRoleUpdateOut);
    SendTransitionQuery(network, r.effectOut, kQueryAssignRole, kRoleEffectOut);
}

} // namespace

int32_t CTransitionRulesMgr::Evaluate(int32_t trigger)
{
    return EvaluateRules(trigger) ? 1 : 0;
}

void CTransitionRulesMgr::Execute()
{
    EvaluateRules(orvia::conditions::kTriggerEvent);
}

bool CTransitionRulesMgr::EvaluateRules(int32_t triggerMask)
{
    const orvia::IRulesHost* host = orvia::Service<orvia::IRulesHost>();
    if (host && host->GetNetworkThread()) {
        return EvaluateNetworked(triggerMask);
    }
    return EvaluateLocal(triggerMask);
}

bool CTransitionRulesMgr::EvaluateNetworked(int32_t triggerMask)
{
    const orvia::IRulesHost* host = orvia::Service<orvia::IRulesHost>();
    orvia::INetworkTransitionThread* network = host ? host->GetNetworkThread() : nullptr;
    if (!network) {
        return EvaluateLocal(triggerMask);
    }
    bool result = false;
    uint32_t batch = 0;
    {
        // The network thread's lock comes before the rules lock; the queries
        // of this evaluation join one batch.
        const std::lock_guard<std::recursive_mutex> queues(network->QueueLock());
        batch = network->BeginQueryBatch();
        result = EvaluateLocal(triggerMask);
    }
    network->WaitForQueryBatch((triggerMask & orvia::conditions::kTriggerRead) != 0, m_readWaitLock, batch);
    return result;
}

bool CTransitionRulesMgr::RunPass(CSceneGraph* external, CSceneGraph* responseTarget, bool ownFrameBuffer,
                                  int32_t triggerMask)
{
    CSceneGraph* internal = m_owner;
    const bool roleTrigger =
        (triggerMask & (orvia::conditions::kTriggerEvent | orvia::conditions::kTriggerUpdate)) == 0;
    bool stop = false;
    bool fired = false;
    for (auto& [position, rule] : m_rules) {
        if (stop || fired) {
            break;
        }
        if (!rule->EvalOnAllFB() && !ownFrameBuffer) {
            continue;
        }
        // Reads and plays do not set a scene's roles against itself.
        if (external && roleTrigger && external == internal) {
            continue;
        }
        if (!rule->Matches(triggerMask)) {
            continue;
        }
        const bool holds = rule->Evaluate(internal, external, triggerMask);
        CSceneGraph* target = external;
        if (external && (rule->HasIfResponse() || rule->HasElseResponse()) && responseTarget) {
            target = responseTarget;
        }
        const bool elseFired = ActivateResponses(*rule, internal, target, holds, triggerMask);
        stop = holds && rule->StopOnResponse();
        fired = elseFired && rule->StopOnResponse();
    }
    return stop;
}

bool CTransitionRulesMgr::EvaluateLocal(int32_t triggerMask)
{
    const orvia::IRulesHost* host = orvia::Service<orvia::IRulesHost>();
    orvia::IFrameBufferManager* buffers = host ? host->GetFrameBufferManager() : nullptr;
    if (!buffers || GetRuleCount() == 0) {
        return false;
    }
    // The scenes of every output, each list taken under its manager's lock
    // before the rules lock: no play-map lock is ever waited for while the
    // rules are held.
    struct Output
    {
        const orvia::CFrameBuffer* buffer;
        std::vector<OutputScene> scenes;
    };
    std::vector<Output> outputs;
    std::set<const orvia::CFrameBuffer*> seen;
    // Numbers from 0 to the count take every buffer whether the numbers
    // count from 0 or from 1.
    for (int32_t number = 0; number <= buffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(buffers->GetFrameBuffer(number));
        if (buffer && seen.insert(buffer).second) {
            outputs.push_back({buffer, ScenesOnOutput(*buffer)});
        }
    }
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    CSceneGraph* internal = m_owner;
    const orvia::ISceneOutput* own = internal ? internal->GetFrameBuffer() : nullptr;
    if (!own) {
        own = buffers->GetFrameBuffer(buffers->GetCurrentNumber());
    }
    bool result = false;
    for (Output& output : outputs) {
        const bool ownFrameBuffer = output.buffer == own;
        std::vector<OutputScene>& scenes = output.scenes;
        if (scenes.empty()) {
            orvia::conditions::Trace("Evaluating Rules (Triggers 0x%x) on Canvas Scene: %s - %s",
                                     static_cast<unsigned>(triggerMask), SceneNameOf(internal).constData(),
                                     SceneNameOf(internal).constData());
            result = RunPass(nullptr, nullptr, ownFrameBuffer, triggerMask) || result;
            continue;
        }
        for (std::size_t i = 0; i < scenes.size();) {
            const OutputScene entry = scenes[i];
            if (!entry.scene) {
                scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (entry.updatingOut) {
                CLogger::Instance().Log(3, kRulesChannel,
                                        "Skipping Evaluation On OutputScene %s - %s, Already Updating Out",
                                        entry.fileName.toLocal8Bit().constData(), SceneNameOf(entry.scene).constData());
                scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (CLogger::Instance().IsEnabled()) {
                CLogger::Instance().Log(1, kRulesChannel,
                                        "Evaluating Rules on Canvas Scene: %s - %s and OutputScene %s - %s (trans=%s)",
                                        SceneNameOf(internal).constData(), SceneNameOf(internal).constData(),
                                        entry.fileName.toLocal8Bit().constData(), SceneNameOf(entry.scene).constData(),
                                        entry.scene->GetActiveTransformName().toLocal8Bit().constData());
            }
            // The If and Else out-responses go to the output's copy of the
            // rules' own message when it is on air.
            CSceneGraph* responseTarget = nullptr;
            if (internal) {
                for (const OutputScene& other : scenes) {
                    if (other.scene
                        && other.scene->GetMessageName().compare(internal->GetMessageName(), Qt::CaseInsensitive) == 0) {
                        responseTarget = other.scene;
                        break;
                    }
                }
            }
            result = RunPass(entry.scene, responseTarget, ownFrameBuffer, triggerMask) || result;
            ++i;
        }
    }
    return result;
}

bool CTransitionRulesMgr::ActivateResponses(CTransitionRule& rule, CSceneGraph* internal, CSceneGraph* external,
                                            bool holds, int32_t triggerMask)
{
    using orvia::conditions::kTriggerEvent;
    using orvia::conditions::kTriggerNetwork;
    using orvia::conditions::kTriggerUpdate;
    // A network rule's responses follow the peers' answers.
    if (rule.OnEventNetwork() && (rule.IsNetworkSimple() || rule.IsNetworkComplex())
        && (triggerMask & kTriggerNetwork) == 0) {
        return false;
    }
    ActivateResponsesNetwork(rule, holds, triggerMask);
    const CTransitionRule::Responses& r = rule.GetResponses();
    if (triggerMask & (kTriggerEvent | kTriggerUpdate)) {
        if (!rule.HasImmediateResponse() || !holds) {
            return false;
        }
        if (internal) {
            TraceScene("Activating Immediate Response on (in)scenegraph( #: %s, name: %s, addr: %p) response (%s)%s",
                       internal, r.immediateIn, std::string());
            ActivateTransitionOf(internal, r.immediateIn);
        }
        if (external && external != internal) {
            TraceScene("Activating Immediate Response on (out)scenegraph( #: %s, name: %s, addr: %p) response (%s)%s",
                       external, r.immediateOut, std::string());
            ActivateTransitionOf(external, r.immediateOut);
        }
        return false;
    }
    if (holds) {
        if (!rule.HasIfResponse()) {
            return false;
        }
        if (internal) {
            TraceScene("Activating Responses on (in)scenegraph( #: %s, name: %s, addr: %p) response: effectin(%s), "
                       "updatein(%s)",
                       internal, r.effectIn, r.updateIn);
            AssignRoleOf(internal, kRoleUpdateIn, r.updateIn);
            AssignRoleOf(internal, kRoleEffectIn, r.effectIn);
        }
        // The out-responses never go to the rules' own scene.
        if (external && external != internal) {
            TraceScene("Activating Responses on (out)scenegraph( #: %s, name: %s, addr: %p) response: effectout(%s), "
                       "updateout(%s)",
                       external, r.effectOut, r.updateOut);
            AssignRoleOf(external, kRoleUpdateOut, r.updateOut);
            AssignRoleOf(external, kRoleEffectOut, r.effectOut);
        }
        return false;
    }
    if (!rule.HasElseResponse()) {
        return false;
    }
    if (internal) {
        TraceScene("Activating ELSE Responses on (in)scenegraph( #: %s, name: %s, addr: %p) response: effectin(%s), "
                   "updatein(%s)",
                   internal, r.elseEffectIn, r.elseUpdateIn);
        AssignRoleOf(internal, kRoleUpdateIn, r.elseUpdateIn);
        AssignRoleOf(internal, kRoleEffectIn, r.elseEffectIn);
    }
    if (external) {
        TraceScene("Activating ELSE Responses on (out)scenegraph( #: %s, name: %s, addr: %p) response: effectout(%s), "
                   "updateout(%s)",
                   external, r.elseEffectOut, r.elseUpdateOut);
        AssignRoleOf(external, kRoleUpdateOut, r.elseUpdateOut);
        AssignRoleOf(external, kRoleEffectOut, r.elseEffectOut);
    }
    return true;
}

void CTransitionRulesMgr::ActivateResponsesNetwork(const CTransitionRule& rule, bool holds, int32_t triggerMask)
{
    const orvia::IRulesHost* host = orvia::Service<orvia::IRulesHost>();
    orvia::INetworkTransitionThread* network = host ? host->GetNetworkThread() : nullptr;
    if (!network) {
        return;
    }
    const CTransitionRule::Responses& r = rule.GetResponses();
    if (triggerMask & (orvia::conditions::kTriggerEvent | orvia::conditions::kTriggerUpdate)) {
        if (rule.HasImmediateResponse() && holds) {
            orvia::conditions::Trace("Activating Immediate Response on (in)network path(%s)", r.immediateIn.c_str());
            SendTransitionQuery(*network, r.immediateIn, kQueryActivate, kQueryAssignRole);
            orvia::conditions::Trace("Activating Immediate Response on (out)network path(%s)", r.immediateOut.c_str());
            SendTransitionQuery(*network, r.immediateOut, kQueryActivate, kQueryAssignRole);
        }
        return;
    }
    if (holds && rule.HasIfResponse()) {
        SendRoleQueries(*network, {r.updateIn, r.effectIn, r.updateOut, r.effectOut},
                        "Activating Responses on (in)network path effectin (%s) updatein(%s)",
                        "Activating Responses on (out)network path effectout(%s) updateout(%s)");
    } else if (!holds && rule.HasElseResponse()) {
        SendRoleQueries(*network, {r.elseUpdateIn, r.elseEffectIn, r.elseUpdateOut, r.elseEffectOut},
                        "Activating ELSE Responses on (in)network path effectin(%s), updatein(%s)",
                        "Activating ELSE Responses on (out)network path effectout(%s), updateout(%s)");
    }
}

void CTransitionRulesMgr::SnapshotTemplateContents()
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    if (!m_owner) {
        return;
    }
    for (CNode* node = m_owner->GetNextNodeInTransform(nullptr, nullptr); node;
         node = m_owner->GetNextNodeInTransform(node, nullptr)) {
        if (C3DTemplate* textTemplate = orvia::conditions::Template3DOf(*node)) {
            textTemplate->UpdatePlainText(textTemplate->GetText().trimmed());
            continue;
        }
        CWindow2D* window = orvia::conditions::TextWindowOf(*node);
        if (!window) {
            continue;
        }
        orvia::conditions::ForEachTemplateField(*window, [&](int32_t region, const CLegacyRowBased&, const QString&) {
            const QString text = window->GetTemplateText(region - 1).trimmed();
            // The window keeps a text it is given again as it was, previous
            // text included: the text passes once with a blank after it,
            // which every reader of the previous text trims away.
            window->RecordTemplateText(region - 1, text + QLatin1Char(' '));
            window->RecordTemplateText(region - 1, text);
        });
    }
}
