#include "text/engine2d/templates/LegacyRowEntry.h"

CLegacyRowEntry CLegacyRowEntry::Clone() const
{
    std::unique_ptr<CMyCharObj> character;
    if (m_pCharacter)
        character.reset(static_cast<CMyCharObj*>(m_pCharacter->Clone().release()));
    CLegacyRowEntry copy(std::move(character), m_wFlags, m_nGeneration);
    copy.m_nPosition = m_nPosition;
    return copy;
}
