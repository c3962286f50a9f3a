#include "transitions/TransitionCondition.h"

#include "platform/archive/Archive.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/TransitionConditionNumTemplates.h"
#include "transitions/rules/TransitionRule.h"

#include <QString>

void CTransitionCondition::SetHostName(const std::string& name)
{
    m_hostName = name;
    ApplyNetworkLimits();
}

bool CTransitionCondition::HasRemoteHost() const
{
    if (!m_owner) {
        return !m_hostName.empty();
    }
    if (!m_owner->OnEventNetwork()) {
        return false;
    }
    if (m_owner->IsNetworkComplex()) {
        return !m_hostName.empty();
    }
    if (m_owner->IsNetworkSimple()) {
        return !m_owner->GetHostName().empty();
    }
    return false;
}

bool CTransitionCondition::IsNetworkEvaluated() const
{
    if (!m_owner || !m_owner->OnEventNetwork()) {
        return false;
    }
    const bool eventOrUpdate = m_owner->OnEventEvent() || m_owner->OnEventUpdate();
    return (m_owner->IsNetworkSimple() && (eventOrUpdate || !m_owner->GetHostName().empty()))
           || (m_owner->IsNetworkComplex() && (eventOrUpdate || !m_hostName.empty()));
}

QString CTransitionCondition::ScriptIndent(bool deeperIndent)
{
    return QString(deeperIndent ? 15 : 10, QLatin1Char(' '));
}

void CTransitionCondition::LoadHostName(CArchive& ar)
{
    ar >> m_hostName;
}

void CTransitionCondition::StoreHostName(CArchive& ar) const
{
    ar << m_hostName;
}

std::unique_ptr<CTransitionCondition> MakeCondition(int32_t kind, CTransitionRule* owner)
{
    switch (kind) {
    case CTransitionCondition::kKindContent: return std::make_unique<CTransitionConditionContent>(owner);
    case CTransitionCondition::kKindNumTemplates: return std::make_unique<CTransitionConditionNumTemplates>(owner);
    case CTransitionCondition::kKindName: return std::make_unique<CTransitionConditionName>(owner);
    default: return nullptr;
    }
}

std::unique_ptr<CTransitionCondition> CloneCondition(const CTransitionCondition* condition)
{
    if (!condition) {
        return nullptr;
    }
    switch (condition->GetKind()) {
    case CTransitionCondition::kKindContent:
        return std::make_unique<CTransitionConditionContent>(static_cast<const CTransitionConditionContent&>(*condition));
    case CTransitionCondition::kKindNumTemplates:
        return std::make_unique<CTransitionConditionNumTemplates>(
            static_cast<const CTransitionConditionNumTemplates&>(*condition));
    case CTransitionCondition::kKindName:
        return std::make_unique<CTransitionConditionName>(static_cast<const CTransitionConditionName&>(*condition));
    default: return nullptr;
    }
}

const char* GetConditionKindName(int32_t kind)
{
    switch (kind) {
    case CTransitionCondition::kKindContent: return "Content";
    case CTransitionCondition::kKindNumTemplates: return "Number of Templates";
    case CTransitionCondition::kKindName: return "By Name";
    default: return "";
    }
}

int32_t MakeTriggerMask(bool read, bool event, bool update, bool play, bool network)
{
    using namespace orvia::conditions;
    return (read ? kTriggerRead : 0) | (event ? kTriggerEvent : 0) | (update ? kTriggerUpdate : 0)
           | (play ? kTriggerPlay : 0) | (network ? kTriggerNetwork : 0);
}
