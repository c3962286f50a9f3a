#pragma once

// CCmdAccelOb: one command of the shortcut table: its id, its display name
// and the key combinations that run it, in the order they were added.

#include "ui/accel/AccelsOb.h"

#include <QString>

#include <cstdint>
#include <vector>

class CCmdAccelOb
{
public:
    CCmdAccelOb(uint16_t command, QString name) : m_command(command), m_name(std::move(name)) {}

    uint16_t GetCommand() const { return m_command; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const std::vector<CAccelsOb>& GetAccels() const { return m_accels; }

    void Add(const CAccelsOb& accel) { m_accels.push_back(accel); }
    bool HasKeys(uint8_t virt, uint16_t key) const;
    bool HasLocked() const;
    bool HasUnlocked() const;
    // Removes the combination with these flags and key; false when a locked
    // combination comes before it, or none matches.
    bool Remove(uint8_t virt, uint16_t key);
    // Removes the combination at `index` when it is not locked.
    bool RemoveAt(size_t index);
    void RemoveUnlocked();
    std::vector<CAccelsOb> Unlocked() const;

private:
    uint16_t m_command;
    QString m_name;
    std::vector<CAccelsOb> m_accels;
};
