#include "transitions/rules/TransitionRulesMgr.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/ports/MacroRecording.h"
#include "transitions/rules/PositionList.h"

#include <QString>

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromLocal8Bit(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive)
           == 0;
}

} // namespace

CTransitionRulesMgr::CTransitionRulesMgr(CSceneGraph* owner) : CReaction(kKindRulesManager), m_owner(owner) {}

CTransitionRulesMgr::CTransitionRulesMgr(const CTransitionRulesMgr& other)
    : CReaction(other), orvia::ITransitionRules(), m_owner(other.m_owner)
{
    const std::lock_guard<std::recursive_mutex> guard(other.m_rulesLock);
    m_defaultOnUpdate = other.m_defaultOnUpdate;
    m_defaultOnEvent = other.m_defaultOnEvent;
    m_defaultOnRead = other.m_defaultOnRead;
    m_defaultOnPlay = other.m_defaultOnPlay;
    for (const auto& [position, rule] : other.m_rules) {
        auto copy = std::make_unique<CTransitionRule>(*rule);
        copy->SetOwner(this);
        m_rules.emplace(position, std::move(copy));
    }
}

CTransitionRulesMgr::~CTransitionRulesMgr()
{
    // A network query activating this manager's responses finishes first.
    m_liveness->Detach();
    RemoveAllRules();
}

void CTransitionRulesMgr::SetOwner(CSceneGraph* owner)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    m_owner = owner;
}

void CTransitionRulesMgr::RemoveAllRules()
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    m_rules.clear();
    m_defaultOnUpdate = m_defaultOnEvent = m_defaultOnRead = m_defaultOnPlay = false;
}

void CTransitionRulesMgr::SetDefaultTriggers(bool update, bool event, bool read, bool play)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    m_defaultOnUpdate = update;
    m_defaultOnEvent = event;
    m_defaultOnRead = read;
    m_defaultOnPlay = play;
}

int32_t CTransitionRulesMgr::GetRuleCount() const
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    return static_cast<int32_t>(m_rules.size());
}

CTransitionRule* CTransitionRulesMgr::GetRuleAt(int32_t position) const
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    return orvia::transitions::AtPosition(m_rules, position);
}

CTransitionRule* CTransitionRulesMgr::FindRuleByName(const std::string& name) const
{
    const int32_t position = FindRulePositionByName(name);
    return position < 0 ? nullptr : GetRuleAt(position);
}

int32_t CTransitionRulesMgr::FindRulePositionByName(const std::string& name) const
{
    if (name.empty()) {
        return -1;
    }
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    for (const auto& [position, rule] : m_rules) {
        if (!rule->GetName().empty() && SameNameIgnoringCase(rule->GetName(), name)) {
            return position;
        }
    }
    return -1;
}

int32_t CTransitionRulesMgr::FindRulePosition(const CTransitionRule* rule) const
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    for (const auto& [position, held] : m_rules) {
        if (held.get() == rule) {
            return position;
        }
    }
    return -1;
}

int32_t CTransitionRulesMgr::AddEmptyRule(int32_t position, bool overwrite)
{
    auto rule = std::make_unique<CTransitionRule>();
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    rule->SetOnEventUpdate(m_defaultOnUpdate);
    rule->SetOnEventEvent(m_defaultOnEvent);
    rule->SetOnEventRead(m_defaultOnRead);
    rule->SetOnEventPlay(m_defaultOnPlay);
    rule->SetOnEventNetwork(false);
    return InsertRule(std::move(rule), position, overwrite);
}

int32_t CTransitionRulesMgr::InsertRule(std::unique_ptr<CTransitionRule> rule, int32_t position, bool overwrite)
{
    if (!rule) {
        return -1;
    }
    rule->SetOwner(this);
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    return orvia::transitions::InsertAtPosition(m_rules, std::move(rule), position, overwrite);
}

int32_t CTransitionRulesMgr::RemoveRuleAt(int32_t position, bool keepPosition)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    return orvia::transitions::RemoveAtPosition(m_rules, position, keepPosition);
}

int32_t CTransitionRulesMgr::RemoveRuleByName(const std::string& name, bool keepPosition)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    const int32_t position = FindRulePositionByName(name);
    return position < 0 ? -1 : RemoveRuleAt(position, keepPosition);
}

int32_t CTransitionRulesMgr::SwapRules(int32_t position, int32_t step)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    return orvia::transitions::SwapPositions(m_rules, position, step);
}

void CTransitionRulesMgr::Serialize(CArchive& ar)
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    if (ar.IsStoring()) {
        ar << kVersion << static_cast<uint32_t>(m_rules.size());
        for (const auto& [position, rule] : m_rules) {
            ar << static_cast<uint32_t>(position);
            rule->Serialize(ar);
        }
        return;
    }
    orvia::archive::ReadDword(ar); // the version: every one reads alike
    const uint32_t count = orvia::archive::ReadDword(ar);
    for (uint32_t i = 0; i < count; ++i) {
        const auto position = static_cast<int32_t>(orvia::archive::ReadDword(ar));
        auto rule = std::make_unique<CTransitionRule>();
        rule->SetOwner(this);
        rule->Serialize(ar);
        // Of two rules under one position the first stays.
        m_rules.emplace(position, std::move(rule));
    }
}

void CTransitionRulesMgr::WriteScript(bool indent) const
{
    const QString p = indent ? QStringLiteral("     ") : QString();
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    for (const auto& [position, rule] : m_rules) {
        orvia::RecordMacroLine(QStringLiteral("%1.AddEmptyRule(%2)").arg(p).arg(position));
        orvia::RecordMacroLine(QStringLiteral("%1With .GetRule(%2)\r\n").arg(p).arg(position));
        rule->Dump(true);
        orvia::RecordMacroLine(QStringLiteral("\r\n%1End With\r\n").arg(p));
    }
}

void CTransitionRulesMgr::TakeRulesFrom(CTransitionRulesMgr& other)
{
    if (&other == this) {
        return;
    }
    const std::scoped_lock guard(m_rulesLock, other.m_rulesLock);
    m_rules = std::move(other.m_rules);
    other.m_rules.clear();
    for (auto& [position, rule] : m_rules) {
        rule->SetOwner(this);
    }
    m_defaultOnUpdate = other.m_defaultOnUpdate;
    m_defaultOnEvent = other.m_defaultOnEvent;
    m_defaultOnRead = other.m_defaultOnRead;
    m_defaultOnPlay = other.m_defaultOnPlay;
    other.m_defaultOnUpdate = other.m_defaultOnEvent = other.m_defaultOnRead = other.m_defaultOnPlay = false;
}

std::vector<int32_t> CTransitionRulesMgr::GetRulePositions() const
{
    const std::lock_guard<std::recursive_mutex> guard(m_rulesLock);
    std::vector<int32_t> positions;
    positions.reserve(m_rules.size());
    for (const auto& [position, rule] : m_rules) {
        positions.push_back(position);
    }
    return positions;
}
