#include "transitions/rules/TransitionRule.h"

#include "transitions/TransitionCondition.h"
#include "transitions/rules/PositionList.h"

namespace {

// White space off both ends; the bytes between are kept as they are.
std::string TrimmedText(const std::string& text)
{
    constexpr const char* kBlanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

CTransitionRule::CTransitionRule() = default;

CTransitionRule::CTransitionRule(const CTransitionRule& other)
    : m_owner(other.m_owner), m_hasElse(other.m_hasElse), m_hasIf(other.m_hasIf),
      m_hasImmediate(other.m_hasImmediate), m_responses(other.m_responses), m_name(other.m_name),
      m_onUpdate(other.m_onUpdate), m_onEvent(other.m_onEvent), m_onRead(other.m_onRead), m_onPlay(other.m_onPlay),
      m_onNetwork(other.m_onNetwork), m_evalOnAllFB(other.m_evalOnAllFB), m_stopOnResponse(other.m_stopOnResponse),
      m_enabled(other.m_enabled), m_host(other.m_host), m_networkSimple(other.m_networkSimple),
      m_networkComplex(other.m_networkComplex)
{
    for (const auto& [position, condition] : other.m_conditions) {
        if (std::unique_ptr<CTransitionCondition> copy = CloneCondition(condition.get())) {
            copy->SetOwner(this);
            m_conditions.emplace(position, std::move(copy));
        }
    }
}

CTransitionRule::~CTransitionRule() = default;

void CTransitionRule::SetName(const std::string& name)
{
    m_name = TrimmedText(name);
}

void CTransitionRule::SetUpdateResponses(const std::string& in, const std::string& out, const std::string& elseIn,
                                         const std::string& elseOut)
{
    m_responses.updateIn = TrimmedText(in);
    m_responses.updateOut = TrimmedText(out);
    m_responses.elseUpdateIn = TrimmedText(elseIn);
    m_responses.elseUpdateOut = TrimmedText(elseOut);
}

void CTransitionRule::SetEffectResponses(const std::string& in, const std::string& out, const std::string& elseIn,
                                         const std::string& elseOut)
{
    m_responses.effectIn = TrimmedText(in);
    m_responses.effectOut = TrimmedText(out);
    m_responses.elseEffectIn = TrimmedText(elseIn);
    m_responses.elseEffectOut = TrimmedText(elseOut);
}

void CTransitionRule::SetImmediateResponses(const std::string& in, const std::string& out)
{
    m_responses.immediateIn = TrimmedText(in);
    m_responses.immediateOut = TrimmedText(out);
}

void CTransitionRule::SetResponses(const Responses& r)
{
    SetUpdateResponses(r.updateIn, r.updateOut, r.elseUpdateIn, r.elseUpdateOut);
    SetEffectResponses(r.effectIn, r.effectOut, r.elseEffectIn, r.elseEffectOut);
    SetImmediateResponses(r.immediateIn, r.immediateOut);
}

void CTransitionRule::SetHostName(const std::string& host)
{
    m_host = host;
    ApplyNetworkLimits();
}

void CTransitionRule::SetNetworkSimple(bool on)
{
    m_networkSimple = on;
    m_networkComplex = !on;
}

void CTransitionRule::SetNetworkComplex(bool on)
{
    m_networkComplex = on;
    m_networkSimple = !on;
    ApplyNetworkLimits();
}

void CTransitionRule::ApplyNetworkLimits()
{
    for (auto& [position, condition] : m_conditions) {
        condition->ApplyNetworkLimits();
    }
    // A rule decided by peers is not consulted when the scene is played.
    if (m_onNetwork && m_onPlay) {
        m_onPlay = false;
    }
}

std::vector<int32_t> CTransitionRule::GetConditionPositions() const
{
    std::vector<int32_t> positions;
    positions.reserve(m_conditions.size());
    for (const auto& [position, condition] : m_conditions) {
        positions.push_back(position);
    }
    return positions;
}

CTransitionCondition* CTransitionRule::GetConditionAt(int32_t position) const
{
    return orvia::transitions::AtPosition(m_conditions, position);
}

int32_t CTransitionRule::AddEmptyCondition(int32_t kind, int32_t position, bool overwrite)
{
    std::unique_ptr<CTransitionCondition> condition = MakeCondition(kind, this);
    return condition ? InsertCondition(std::move(condition), position, overwrite) : -1;
}

int32_t CTransitionRule::InsertCondition(std::unique_ptr<CTransitionCondition> condition, int32_t position,
                                         bool overwrite)
{
    if (!condition) {
        return -1;
    }
    condition->SetOwner(this);
    return orvia::transitions::InsertAtPosition(m_conditions, std::move(condition), position, overwrite);
}

int32_t CTransitionRule::RemoveConditionAt(int32_t position, bool keepPosition)
{
    return orvia::transitions::RemoveAtPosition(m_conditions, position, keepPosition);
}

int32_t CTransitionRule::SwapConditions(int32_t position, int32_t step)
{
    return orvia::transitions::SwapPositions(m_conditions, position, step);
}
