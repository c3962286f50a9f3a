#include "transitions/ConditionFields.h"

#include "transitions/TransitionCondition.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/rules/TransitionRule.h"

namespace orvia::conditions {

namespace {

bool IsComplexNetworkRule(const CTransitionCondition& condition)
{
    const CTransitionRule* rule = condition.GetOwner();
    return rule && rule->OnEventNetwork() && rule->IsNetworkComplex();
}

bool ContentFieldEnabled(const CTransitionConditionContent& content, ConditionField field)
{
    const bool comparesText = content.GetContentType() == CTransitionConditionContent::kContent
                              || content.GetContentType() == CTransitionConditionContent::kFilepath;
    switch (field) {
    case ConditionField::Host: return IsComplexNetworkRule(content);
    case ConditionField::ContentBox: return comparesText && !content.GetMatchAnything() && !content.GetMatchNothing();
    case ConditionField::CompareCombo:
    case ConditionField::ContentExternal:
    case ConditionField::Anything:
    case ConditionField::Nothing: return comparesText;
    case ConditionField::Changed:
    case ConditionField::NotChanged: return !content.IsNetworkEvaluated();
    case ConditionField::ContentInternal: return comparesText && !content.IsNetworkEvaluated();
    default: return true;
    }
}

bool NameFieldEnabled(const CTransitionConditionName& name, ConditionField field)
{
    if (field != ConditionField::NameInternal) {
        return true;
    }
    const int32_t type = name.GetCheckType();
    if (type != CTransitionConditionName::kCheckNodeName && type != CTransitionConditionName::kCheckTemplateName) {
        return false;
    }
    const CTransitionRule* rule = name.GetOwner();
    const bool decidedElsewhere =
        rule && rule->OnEventNetwork()
        && ((rule->IsNetworkSimple() && !rule->GetHostName().empty())
            || (rule->IsNetworkComplex() && !name.GetHostName().empty()));
    return !decidedElsewhere;
}

} // namespace

const char* GetMatchKindName(int32_t kind)
{
    static const char* const kNames[kMatchKindCount] = {"Exact Match", "Begins With", "Ends With", "Contains",
                                                        "Does Not Contain"};
    return kind >= 0 && kind < kMatchKindCount ? kNames[kind] : "";
}

const char* GetCheckTypeName(int32_t type)
{
    static const char* const kNames[kCheckTypeCount] = {"Scene Name", "Active Transition Name", "Node Name",
                                                        "Template Name", "Scene Description"};
    return type >= 0 && type < kCheckTypeCount ? kNames[type] : "";
}

bool IsFieldEnabled(const CTransitionCondition& condition, ConditionField field)
{
    switch (condition.GetKind()) {
    case CTransitionCondition::kKindContent:
        return ContentFieldEnabled(static_cast<const CTransitionConditionContent&>(condition), field);
    case CTransitionCondition::kKindName:
        return NameFieldEnabled(static_cast<const CTransitionConditionName&>(condition), field);
    case CTransitionCondition::kKindNumTemplates:
        if (field == ConditionField::Host) {
            return IsComplexNetworkRule(condition);
        }
        return field != ConditionField::InternalCount || !condition.IsNetworkEvaluated();
    default: return field != ConditionField::Host || condition.GetOwner() != nullptr;
    }
}

} // namespace orvia::conditions
