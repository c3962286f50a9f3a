#pragma once

// CAccelsOb: one key combination of a shortcut: the modifier flags (the
// virtual-key flag, Shift, Ctrl, Alt), the virtual-key code, and whether it
// is built in (locked: never stored, never removed, shown grey).
//
// Its stored form is one 32-bit word: the key in bits 0 to 15, the flags in
// bits 16 to 23 and 1 (locked) or 2 (not locked) in bits 24 to 31.

#include <QString>

#include <cstdint>

class CAccelsOb
{
public:
    CAccelsOb() = default;
    CAccelsOb(uint8_t virt, uint16_t key, bool locked) : m_virt(virt), m_key(key), m_locked(locked) {}

    uint8_t GetVirt() const { return m_virt; }
    uint16_t GetKey() const { return m_key; }
    bool IsLocked() const { return m_locked; }

    uint32_t Pack() const;
    // Takes key and flags back; locked only when the top byte is 1.
    static CAccelsOb Unpack(uint32_t packed);

    // The modifier names that are set ("Ctrl", "Alt", "Shift", each followed
    // by "+"), then the key's name; empty for key 0. A key without a name
    // reports "Internal error : (CAccelsOb::GetString) m_wKey invalid" and
    // shows only its modifiers.
    QString GetString() const;

    // Same flags and key (the lock does not count).
    bool SameKeys(const CAccelsOb& other) const { return m_virt == other.m_virt && m_key == other.m_key; }
    bool operator==(const CAccelsOb&) const = default;

private:
    uint8_t m_virt = 0;
    uint16_t m_key = 0;
    bool m_locked = false;
};
