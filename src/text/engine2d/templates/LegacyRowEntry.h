#pragma once

// CLegacyRowEntry: one entry of a template row: the character it shows
// (owned), a flag word (non-zero: a hidden entry, whose character is kept but
// not drawn and whose nodes are hidden rather than made), the erase
// generation it was made in, and its position in the row's text.

#include "text/engine2d/elements/MyCharObj.h"

#include <cstdint>
#include <memory>

class CLegacyRowEntry
{
public:
    CLegacyRowEntry() = default;
    explicit CLegacyRowEntry(std::unique_ptr<CMyCharObj> character, uint16_t flags = 0, int32_t generation = 0)
        : m_pCharacter(std::move(character)), m_wFlags(flags), m_nGeneration(generation)
    {
    }
    CLegacyRowEntry(CLegacyRowEntry&&) noexcept = default;
    CLegacyRowEntry& operator=(CLegacyRowEntry&&) noexcept = default;

    // A copy of the entry with a copy of its character (see CMyElementObj::Clone).
    CLegacyRowEntry Clone() const;

    CMyCharObj* GetCharacter() const { return m_pCharacter.get(); }
    std::unique_ptr<CMyCharObj> TakeCharacter() { return std::move(m_pCharacter); }
    uint16_t Flags() const { return m_wFlags; }
    void SetFlags(uint16_t flags) { m_wFlags = flags; }
    bool IsHidden() const { return m_wFlags != 0; }
    int32_t Generation() const { return m_nGeneration; }
    void SetGeneration(int32_t generation) { m_nGeneration = generation; }
    int32_t Position() const { return m_nPosition; }
    void SetPosition(int32_t position) { m_nPosition = position; }

private:
    std::unique_ptr<CMyCharObj> m_pCharacter;
    uint16_t m_wFlags = 0;
    int32_t m_nGeneration = 0;
    int32_t m_nPosition = 0;
};
