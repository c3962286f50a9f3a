// CSceneGraph's XMP rules: when an image with metadata is assigned to an
// element, the rules the metadata library holds for that element run in
// order. Plain rules that fail leave their reason as the output's error
// message and the run goes on; a failing validation rule stops the run with
// a message box, unless another source already updated the element.
// While the rules are deferred the elements' GUIDs wait and run once each
// when the deferral ends.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/XmpRuleOperations.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "scene/ports/XmpRuleLibrary.h"
#include "scene/primitive/Primitive.h"

namespace {

using orvia::CRule;

// The name of the element that holds the GUID, for the log; "unknown"
// when no element answers.
QString ElementName(const CSceneGraph& scene, const QString& guid)
{
    QString braced = guid;
    if (!braced.startsWith(QLatin1Char('{'))) {
        braced.prepend(QLatin1Char('{'));
    }
    if (!braced.endsWith(QLatin1Char('}'))) {
        braced.append(QLatin1Char('}'));
    }
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (primitive && primitive->FindObjectByGuid(braced)) {
            return QString::fromStdString(node->GetName());
        }
    }
    return QStringLiteral("unknown");
}

} // namespace

// Sets the deferral; clearing it runs the waiting GUIDs' rules in order.
void CSceneGraph::DeferXMPRules(bool defer)
{
    // The waiting GUIDs run after the flag is cleared, outside its lock.
    const QStringList waiting = d->m_xmpRules.SetDeferred(defer);
    for (const QString& guid : waiting) {
        ExecuteXMPRules(guid);
    }
}

// Runs the rules the metadata library holds for the element: false
// without an output, for an empty GUID, without rules, or when a
// validation rule failed (reported in a message box); true otherwise,
// and at once while the rules are deferred (the GUID then waits).
bool CSceneGraph::ExecuteXMPRules(const QString& guid)
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    if (!output || guid.isEmpty()) {
        return false;
    }
    if (d->m_xmpRules.DeferIfDeferred(guid)) {
        return true;
    }
    output->SetErrorMessage(QString());
    orvia::IXmpRuleLibrary* library = orvia::Service<orvia::IXmpRuleLibrary>();
    const int32_t sceneNumber = d->m_xmpRules.GetSceneNumber();
    orvia::XmpRuleArray rules;
    if (!library || library->ParseRules(sceneNumber, guid, rules) != 1) {
        return false;
    }
    CLogger& log = CLogger::Instance();
    if (log.IsEnabled()) {
        log.Log(1, "Automation", "Executing %d XMP rules for \"%s\" (%s)", static_cast<int>(rules.size()),
                qPrintable(guid), qPrintable(ElementName(*this, guid)));
    }
    CXmpRuleOperations operations(*this);
    for (size_t i = 0; i < rules.size(); ++i) {
        const CRule* rule = rules[i].get();
        const int number = static_cast<int>(i) + 1;
        int32_t reason = CXmpRuleOperations::kOk;
        bool success = false;
        if (!rule) {
            reason = CXmpRuleOperations::kInternalError;
        } else if (rule->type == CRule::kTagUndefined) {
            // Only a validation rule needs the tag; another rule is passed over.
            success = !rule->validation;
            reason = success ? CXmpRuleOperations::kOk : CXmpRuleOperations::kTagUndefined;
        } else {
            success = operations.Run(*rule, &reason);
        }
        if (success) {
            if (log.IsEnabled() && rule) {
                log.Log(1, "Automation", "XMP Rule \"%s\" successful", CXmpRuleOperations::TypeDisplayName(rule->type));
            }
            continue;
        }
        const QString reasonText = QString::fromLatin1(CXmpRuleOperations::ReasonText(reason));
        if (!rule || !rule->validation) {
            output->SetErrorMessage(QStringLiteral("XMP Rule #%1 failed: %2").arg(number).arg(reasonText));
            continue;
        }
        if (IsNameQueued(guid)) {
            // The element was updated by another source: its value stands.
            output->SetErrorMessage(
                QStringLiteral("Node updated fails validation rule #%1: %2").arg(number).arg(reasonText));
            continue;
        }
        // A validation failure stops the run; the report names the rule as stored.
        orvia::XmpRuleArray unparsed;
        library->GetRules(sceneNumber, guid, unparsed);
        const CRule* stored = i < unparsed.size() ? unparsed[i].get() : nullptr;
        d->ReportXMPValidationFailure(guid, rule, stored, reason);
        return false;
    }
    return true;
}

void CSceneGraph::Data::ReportXMPValidationFailure(const QString& guid, const CRule* parsed, const CRule* unparsed,
                                             int32_t reason)
{
    (void)guid;
    orvia::PromptRequest request;
    if (!parsed || !unparsed) {
        request.text = QStringLiteral("XMP Validation failed for unknown reasons");
    } else {
        QString prefix;
        QString suffix;
        SplitQualifiedName(unparsed->arguments, prefix, suffix);
        request.text = QStringLiteral("XMP Validation failed.\nRule Type: %1\nTag: %2, Namespace: %3\nReason: %4")
                           .arg(QString::fromLatin1(CXmpRuleOperations::TypeDisplayName(unparsed->type)), suffix,
                                prefix, QString::fromLatin1(CXmpRuleOperations::ReasonText(reason)));
    }
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}
