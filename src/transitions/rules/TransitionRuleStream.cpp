// The rule's stream and its script form.

#include "transitions/rules/TransitionRule.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"
#include "scene/ports/MacroRecording.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionCondition.h"

#include <QString>

namespace {

void WriteRuleFlag(CArchive& ar, bool on)
{
    ar << static_cast<uint8_t>(on ? 1 : 0);
}

bool ReadRuleFlag(CArchive& ar)
{
    return orvia::archive::ReadByte(ar) != 0;
}

std::string ReadRuleText(CArchive& ar)
{
    std::string text;
    ar >> text;
    return text;
}

const std::string& InForce(bool on, const std::string& text)
{
    static const std::string kNone;
    return on ? text : kNone;
}

QString ScriptText(const std::string& text)
{
    return orvia::VBScriptString(orvia::conditions::NarrowToText(text));
}

QString ScriptFlag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void CTransitionRule::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CTransitionRule::Store(CArchive& ar) const
{
    ar << kVersion;
    ar << static_cast<uint32_t>(m_conditions.size());
    for (const auto& [position, condition] : m_conditions) {
        ar << static_cast<uint32_t>(position);
        ar << static_cast<uint32_t>(condition->GetKind());
        condition->Serialize(ar);
    }
    // A group not in force is written empty.
    const Responses& r = m_responses;
    ar << InForce(m_hasIf, r.updateIn) << InForce(m_hasIf, r.updateOut);
    ar << InForce(m_hasElse, r.elseUpdateIn) << InForce(m_hasElse, r.elseUpdateOut);
    ar << InForce(m_hasIf, r.effectIn) << InForce(m_hasIf, r.effectOut);
    ar << InForce(m_hasElse, r.elseEffectIn) << InForce(m_hasElse, r.elseEffectOut);
    ar << InForce(m_hasImmediate, r.immediateIn) << InForce(m_hasImmediate, r.immediateOut);
    WriteRuleFlag(ar, m_hasElse);
    WriteRuleFlag(ar, m_hasIf);
    WriteRuleFlag(ar, m_hasImmediate);
    ar << m_name;
    WriteRuleFlag(ar, m_onUpdate);
    WriteRuleFlag(ar, m_onEvent);
    WriteRuleFlag(ar, m_onRead);
    WriteRuleFlag(ar, m_onPlay);
    WriteRuleFlag(ar, m_evalOnAllFB);
    WriteRuleFlag(ar, m_stopOnResponse);
    WriteRuleFlag(ar, m_enabled);
    WriteRuleFlag(ar, m_onNetwork);
    ar << m_host;
    WriteRuleFlag(ar, m_networkSimple);
    WriteRuleFlag(ar, m_networkComplex);
}

void CTransitionRule::LoadConditions(CArchive& ar)
{
    const uint32_t count = orvia::archive::ReadDword(ar);
    for (uint32_t i = 0; i < count; ++i) {
        const auto position = static_cast<int32_t>(orvia::archive::ReadDword(ar));
        const auto kind = static_cast<int32_t>(orvia::archive::ReadDword(ar));
        std::unique_ptr<CTransitionCondition> condition = MakeCondition(kind, this);
        if (!condition) {
            // An unknown kind has no stream this reader knows the length of:
            // the rest of the rule cannot be found.
            CLogger::Instance().Log(7, "ConditionalTransition", "A rule's condition of unknown kind %d", kind);
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                    QStringLiteral("a transition rule holds a condition of unknown kind %1").arg(kind));
        }
        condition->Serialize(ar);
        // Of two conditions under one position the first stays.
        m_conditions.emplace(position, std::move(condition));
    }
}

void CTransitionRule::Load(CArchive& ar)
{
    const uint32_t version = orvia::archive::ReadDword(ar);
    LoadConditions(ar);
    Responses r;
    r.updateIn = ReadRuleText(ar);
    r.updateOut = ReadRuleText(ar);
    r.elseUpdateIn = ReadRuleText(ar);
    r.elseUpdateOut = ReadRuleText(ar);
    r.effectIn = ReadRuleText(ar);
    r.effectOut = ReadRuleText(ar);
    r.elseEffectIn = ReadRuleText(ar);
    r.elseEffectOut = ReadRuleText(ar);
    if (version >= 2) {
        r.immediateIn = ReadRuleText(ar);
    }
    if (version >= 3) {
        r.immediateOut = ReadRuleText(ar);
    }
    SetResponses(r);
    m_hasElse = ReadRuleFlag(ar);
    if (version >= 2) {
        m_hasIf = ReadRuleFlag(ar);
        m_hasImmediate = ReadRuleFlag(ar);
        SetName(ReadRuleText(ar));
    }
    if (version >= 4) {
        m_onUpdate = ReadRuleFlag(ar);
        m_onEvent = ReadRuleFlag(ar);
        m_onRead = ReadRuleFlag(ar);
    }
    // The play flag came after the all-outputs flag, but is stored before it.
    if (version >= 6) {
        m_onPlay = ReadRuleFlag(ar);
    }
    if (version >= 5) {
        m_evalOnAllFB = ReadRuleFlag(ar);
    }
    if (version >= 7) {
        m_stopOnResponse = ReadRuleFlag(ar);
    }
    if (version >= 8) {
        m_enabled = ReadRuleFlag(ar);
    }
    if (version >= 9) {
        m_onNetwork = ReadRuleFlag(ar);
    }
    if (version >= 10) {
        m_host = ReadRuleText(ar);
        m_networkSimple = ReadRuleFlag(ar);
        m_networkComplex = ReadRuleFlag(ar);
    }
}

void CTransitionRule::Dump(bool deeper) const
{
    const QString q = QString(deeper ? 10 : 5, QLatin1Char(' '));
    const auto flag = [&](const char* property, bool on) {
        orvia::RecordMacroLine(q + QLatin1Char('.') + QLatin1String(property) + QLatin1Char(' ') + ScriptFlag(on));
    };
    const auto text = [&](const char* property, const std::string& value) {
        orvia::RecordMacroLine(q + QLatin1Char('.') + QLatin1String(property) + QLatin1Char(' ') + ScriptText(value));
    };
    flag("OnEventUpdate", m_onUpdate);
    flag("OnEventPlay", m_onPlay);
    flag("OnEventRead", m_onRead);
    flag("OnEventEvent", m_onEvent);
    flag("HasIfResponse", m_hasIf);
    flag("HasElseResponse", m_hasElse);
    flag("HasImmediateResponse", m_hasImmediate);
    flag("EvalOnAllFB", m_evalOnAllFB);
    text("Name", m_name);
    const Responses& r = m_responses;
    text("UpdateInResponse", r.updateIn);
    text("UpdateOutResponse", r.updateOut);
    text("ElseUpdateInResponse", r.elseUpdateIn);
    text("ElseUpdateOutResponse", r.elseUpdateOut);
    text("EffectInResponse", r.effectIn);
    text("EffectOutResponse", r.effectOut);
    text("ElseEffectInResponse", r.elseEffectIn);
    text("ElseEffectOutResponse", r.elseEffectOut);
    text("ImmediateInResponse", r.immediateIn);
    text("ImmediateOutResponse", r.immediateOut);
    for (const auto& [position, condition] : m_conditions) {
        orvia::RecordMacroLine(QStringLiteral("%1.AddEmptyCondition %2, %3").arg(q).arg(condition->GetKind()).arg(position));
        orvia::RecordMacroLine(QStringLiteral("%1With .GetCondition(%2)\r\n").arg(q).arg(position));
        condition->WriteScript(true);
        orvia::RecordMacroLine(QStringLiteral("\r\n%1End With\r\n").arg(q));
    }
}
