#include "transitions/TransitionConditionContent.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/ports/MacroRecording.h"
#include "transitions/ConditionText.h"

#include <algorithm>

namespace {

using orvia::archive::ReadByte;
using orvia::archive::ReadDword;

void WriteFlag(CArchive& ar, bool on)
{
    ar << static_cast<uint8_t>(on ? 1 : 0);
}

bool ReadFlag(CArchive& ar)
{
    return ReadByte(ar) != 0;
}

} // namespace

std::unique_ptr<orvia::ITransitionCondition> CTransitionConditionContent::MakeForPrimitive()
{
    return std::make_unique<CTransitionConditionContent>();
}

void CTransitionConditionContent::PrimitiveRecordRead()
{
    // A primitive's condition always looks at the primitive's own scene.
    m_checkScenesInternal = true;
}

void CTransitionConditionContent::SetForPrimitive(const QString& names, const QString& content)
{
    m_names = names.toLatin1().toStdString();
    m_content = content;
    m_checkScenesInternal = true;
    m_matchAnything = content.isEmpty();
}

orvia::ITransitionCondition::Description CTransitionConditionContent::Describe() const
{
    return {QString::fromLatin1(m_names.c_str()), m_content, static_cast<uint8_t>(m_compareFunctionType)};
}

std::unique_ptr<orvia::ITransitionCondition> CTransitionConditionContent::Clone() const
{
    return std::make_unique<CTransitionConditionContent>(*this);
}

void CTransitionConditionContent::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CTransitionConditionContent::Store(CArchive& ar) const
{
    ar << (m_matchByObjectId ? kVersionWithObjectIds : kVersion);
    ar << m_contentType;
    ar << m_names;
    ar << m_content;
    ar << m_compareFunctionType;
    WriteFlag(ar, m_matchAnything);
    WriteFlag(ar, m_matchNothing);
    WriteFlag(ar, m_checkScenesInternal);
    WriteFlag(ar, m_checkScenesExternal);
    StoreHostName(ar);
    if (m_matchByObjectId) {
        ar << static_cast<uint32_t>(1);
    }
}

void CTransitionConditionContent::Load(CArchive& ar)
{
    const uint32_t version = ReadDword(ar);
    LoadContentType(ar, version);
    std::string names;
    ar >> names;
    m_names = version < 5 ? orvia::conditions::ParenthesesAsBraces(names) : names;
    ar >> m_content;
    m_compareFunctionType = static_cast<int32_t>(ReadDword(ar));
    if (version >= 2) {
        m_matchAnything = ReadFlag(ar);
        m_matchNothing = ReadFlag(ar);
    }
    if (version >= 3) {
        m_checkScenesInternal = ReadFlag(ar);
        m_checkScenesExternal = ReadFlag(ar);
    }
    if (version >= 6) {
        LoadHostName(ar);
    }
    if (version >= 7) {
        m_matchByObjectId = (ReadDword(ar) & 1) != 0;
    }
}

void CTransitionConditionContent::LoadContentType(CArchive& ar, uint32_t version)
{
    if (version >= 4) {
        m_contentType = static_cast<int32_t>(ReadDword(ar));
        return;
    }
    // Three flags stood where the type is now: file path, content and (from
    // version 2) changed.
    const bool filePath = ReadFlag(ar);
    const bool content = ReadFlag(ar);
    const bool changed = version >= 2 && ReadFlag(ar);
    if (changed) {
        m_contentType = 2;
    } else if (content) {
        m_contentType = 0;
    } else if (filePath) {
        m_contentType = 1;
    }
}

bool CTransitionConditionContent::IsNetworkCapable() const
{
    return m_contentType == kContent || m_contentType == kFilepath;
}

void CTransitionConditionContent::ApplyNetworkLimits()
{
    if (!IsNetworkEvaluated()) {
        return;
    }
    m_checkScenesInternal = false;
    if (m_contentType == kChanged || m_contentType == kNotChanged) {
        m_contentType = kContent;
    }
}

void CTransitionConditionContent::WriteScript(bool deeperIndent) const
{
    const QString indent = ScriptIndent(deeperIndent);
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    orvia::RecordMacroLine(QStringLiteral("%1.CompareFunctionType %2").arg(indent).arg(m_compareFunctionType));
    orvia::RecordMacroLine(QStringLiteral("%1.ContentType %2").arg(indent).arg(m_contentType));
    orvia::RecordMacroLine(indent + QStringLiteral(".Names ")
                           + orvia::VBScriptString(orvia::conditions::NarrowToText(m_names)));
    orvia::RecordMacroLine(indent + QStringLiteral(".Content ") + orvia::VBScriptString(m_content));
    orvia::RecordMacroLine(indent + QStringLiteral(".CheckScenesInternal ") + flag(m_checkScenesInternal));
    orvia::RecordMacroLine(indent + QStringLiteral(".CheckScenesExternal ") + flag(m_checkScenesExternal));
    orvia::RecordMacroLine(indent + QStringLiteral(".MatchNothing ") + flag(m_matchNothing));
    orvia::RecordMacroLine(indent + QStringLiteral(".MatchAnything ") + flag(m_matchAnything));
}
