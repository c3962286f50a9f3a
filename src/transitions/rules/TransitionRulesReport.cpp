// Rule tests: the rules evaluated against the scenes on output as a read
// and a play would evaluate them, with the Testing bit so that network
// rules are decided here, and written up as a plain-text report instead of
// being applied. Nothing of a scene or of the network changes.

#include "transitions/rules/TransitionRulesMgr.h"

#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "scene/graph/SceneGraph.h"
#include "transitions/ConditionText.h"
#include "transitions/NetworkTarget.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/rules/OutputScenes.h"

#include <QByteArray>

#include <cstdio>
#include <set>
#include <vector>

namespace {

// A read and a play under test: every enabled rule matches.
constexpr int32_t kReportTriggers =
    orvia::conditions::kTriggerRead | orvia::conditions::kTriggerPlay | orvia::conditions::kTriggerTesting;

std::string ReportNameOf(const CSceneGraph* scene)
{
    return scene ? scene->GetMessageName().toLocal8Bit().toStdString() : std::string("None");
}

// Appends the text of a printf format with string and number arguments.
template <typename... Args>
void AppendReportLine(std::string& report, const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) {
        return;
    }
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(line.data(), line.size(), format, args...);
    line.resize(static_cast<std::size_t>(length));
    report += line;
}

void AppendScenesLine(std::string& report, const CSceneGraph* internal, const CSceneGraph* external, bool inactive)
{
    AppendReportLine(report, "Scenes Evaluating. Internal Named: %s  External Named: %s  FB: %s\n",
                     ReportNameOf(internal).c_str(), ReportNameOf(external).c_str(),
                     inactive ? "Inactive" : "Active");
}

void AppendRuleLine(std::string& report, const CTransitionRule& rule)
{
    AppendReportLine(report, "\tRule \"%s\", %d conditions\n", rule.GetName().c_str(), rule.GetConditionCount());
}

void AppendResolvedLine(std::string& report, bool holds)
{
    report += holds ? "\t\tRule Resolved True\n" : "\t\tRule Resolved False\n";
}

// A response line, for a response applied on this machine only.
void AppendResponseLine(std::string& report, const char* format, const CSceneGraph* scene,
                        const std::string& response)
{
    if (response.empty() || orvia::transitions::IsNetworkTarget(QString::fromLocal8Bit(response.c_str()))) {
        return;
    }
    AppendReportLine(report, format, ReportNameOf(scene).c_str(), response.c_str());
}

struct ReportGroup
{
    const std::string& updateIn;
    const std::string& effectIn;
    const std::string& updateOut;
    const std::string& effectOut;
};

void AppendGroupLines(std::string& report, const ReportGroup& group, const CSceneGraph* internal,
                      const CSceneGraph* external)
{
    if (internal) {
        AppendResponseLine(report, "\t\t\t Set UpdateIn on %s to %s\n", internal, group.updateIn);
        AppendResponseLine(report, "\t\t\t Set EffectIn on %s to %s\n", internal, group.effectIn);
    }
    if (external) {
        AppendResponseLine(report, "\t\t\t Set UpdateOut on %s to %s\n", external, group.updateOut);
        AppendResponseLine(report, "\t\t\t Set EffectOut on %s to %s\n", external, group.effectOut);
    }
}

} // namespace

template <typename Step>
bool CTransitionRulesMgr::ForEachOutputScene(Step step)
{
    const orvia::IRulesHost* host = orvia::Service<orvia::IRulesHost>();
    orvia::IFrameBufferManager* buffers = host ? host->GetFrameBufferManager() : nullptr;
    if (!buffers) {
        return false;
    }
    // Every output's scene list is taken before the rules lock, as an
    // evaluation takes them.
    struct ReportOutput
    {
        bool inactive;
        std::vector<orvia::transitions::OutputScene> scenes;
    };
    const orvia::ISceneOutput* current = buffers->GetFrameBuffer(buffers->GetCurrentNumber());
    std::vector<ReportOutput> outputs;
    std::set<const orvia::CFrameBuffer*> seen;
    for (int32_t number = 0; number <= buffers->GetCount(); ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(buffers->GetFrameBuffer(number));
        if (buffer && buffer->GetOutputSceneManager() && seen.insert(buffer).second) {
            outputs.push_back({buffer != current, orvia::transitions::ScenesOnOutput(*buffer)});
        }
    }
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    bool result = false;
    for (const ReportOutput& output : outputs) {
        if (output.scenes.empty()) {
            result = step(output.inactive, nullptr) || result;
            continue;
        }
        for (const orvia::transitions::OutputScene& entry : output.scenes) {
            if (entry.scene && !entry.updatingOut) {
                result = step(output.inactive, entry.scene) || result;
            }
        }
    }
    return result;
}

bool CTransitionRulesMgr::TestAllRules(std::string& report)
{
    ForEachOutputScene([&](bool inactive, CSceneGraph* external) {
        return TestRulesOnScenes(report, inactive, m_owner, external, kReportTriggers);
    });
    return false;
}

bool CTransitionRulesMgr::TestRule(std::string& report, int32_t position)
{
    return ForEachOutputScene([&](bool inactive, CSceneGraph* external) {
        return TestOneRule(report, position, inactive, m_owner, external, kReportTriggers);
    });
}

bool CTransitionRulesMgr::TestRulesOnScenes(std::string& report, bool inactive, CSceneGraph* internal,
                                            CSceneGraph* external, int32_t triggerMask)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    AppendScenesLine(report, internal, external, inactive);
    bool stop = false;
    bool fired = false;
    for (auto& [position, rule] : m_rules) {
        if (stop || fired) {
            break;
        }
        AppendRuleLine(report, *rule);
        if (!rule->EvalOnAllFB() && inactive) {
            report += "\tSkipping on inactive frame buffer\n";
            continue;
        }
        bool holds = false;
        bool elseDescribed = false;
        if (rule->Matches(triggerMask)) {
            holds = rule->Evaluate(internal, external, triggerMask);
            AppendResolvedLine(report, holds);
            elseDescribed = DescribeResponses(*rule, report, internal, external, holds, triggerMask);
            if (!rule->StopOnResponse()) {
                report += "\t\tRule does not stop evaluation\n";
            }
        }
        stop = holds && rule->StopOnResponse();
        fired = elseDescribed && rule->StopOnResponse();
    }
    return stop;
}

bool CTransitionRulesMgr::TestOneRule(std::string& report, int32_t position, bool inactive, CSceneGraph* internal,
                                      CSceneGraph* external, int32_t triggerMask)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    AppendScenesLine(report, internal, external, inactive);
    CTransitionRule* rule = GetRuleAt(position);
    if (!rule) {
        return false;
    }
    AppendRuleLine(report, *rule);
    if (!rule->EvalOnAllFB() && inactive) {
        report += "\tSkipping on inactive frame buffer\n";
        return false;
    }
    if (rule->OnEventNetwork()) {
        report += "\tTesting of Network Rules is not currently supported\n";
        return false;
    }
    if (!rule->Matches(triggerMask)) {
        return false;
    }
    const bool holds = rule->Evaluate(internal, external, triggerMask);
    AppendResolvedLine(report, holds);
    DescribeResponses(*rule, report, internal, external, holds, triggerMask);
    if (!rule->StopOnResponse()) {
        report += "\t\tRule does not stop evaluation\n";
    }
    return holds && rule->StopOnResponse();
}

bool CTransitionRulesMgr::DescribeResponses(const CTransitionRule& rule, std::string& report, CSceneGraph* internal,
                                            CSceneGraph* external, bool holds, int32_t triggerMask) const
{
    if (rule.OnEventNetwork() && (rule.IsNetworkSimple() || rule.IsNetworkComplex())
        && (triggerMask & orvia::conditions::kTriggerNetwork) == 0) {
        return false;
    }
    const CTransitionRule::Responses& r = rule.GetResponses();
    if (holds && rule.HasIfResponse()) {
        report += "\t\t\tIf Responses\n";
        // The out-responses never go to the rules' own scene.
        AppendGroupLines(report, {r.updateIn, r.effectIn, r.updateOut, r.effectOut}, internal,
                         external != internal ? external : nullptr);
        return false;
    }
    if (!holds && rule.HasElseResponse()) {
        report += "\t\t\tElse Responses\n";
        AppendGroupLines(report, {r.elseUpdateIn, r.elseEffectIn, r.elseUpdateOut, r.elseEffectOut}, internal,
                         external);
        return true;
    }
    return false;
}
