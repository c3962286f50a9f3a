#include "transitions/TransitionConditionContent.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"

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

// Names of versions before 5 wrote Field(Node) where later ones write Field{Node}.
std::string WithBraces(std::string names)
{
    std::replace(names.begin(), names.end(), '(', '{');
    std::replace(names.begin(), names.end(), ')', '}');
    return names;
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
    ar << m_hostName;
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
    m_names = version < 5 ? WithBraces(names) : names;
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
        ar >> m_hostName;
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
