#include "core/types/CharacterObject.h"

ORVIA_IMPLEMENT_DYNAMIC(CCharacterObject, CTextObject)

CCharacterObject::CCharacterObject() = default;

CCharacterObject::~CCharacterObject() = default;

std::unique_ptr<CNamedObject> CCharacterObject::Duplicate() const
{
    return std::make_unique<CCharacterObject>(*this);
}

uint16_t CCharacterObject::GetGlyphID(int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_glyphIds.size())
        return 0;
    return m_glyphIds[static_cast<std::size_t>(index)];
}

void CCharacterObject::SetText(const std::string& bytes, int32_t flags)
{
    if (bytes != m_strText || flags != m_nTextSetFlags)
        SetGeometryInvalid();
    m_strText = bytes;
    m_nTextSetFlags = flags;
}
