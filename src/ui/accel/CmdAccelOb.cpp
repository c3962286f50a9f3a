#include "ui/accel/CmdAccelOb.h"

#include <algorithm>

bool CCmdAccelOb::HasKeys(uint8_t virt, uint16_t key) const
{
    return std::any_of(m_accels.begin(), m_accels.end(),
                       [&](const CAccelsOb& accel) { return accel.GetVirt() == virt && accel.GetKey() == key; });
}

bool CCmdAccelOb::HasLocked() const
{
    return std::any_of(m_accels.begin(), m_accels.end(), [](const CAccelsOb& accel) { return accel.IsLocked(); });
}

bool CCmdAccelOb::HasUnlocked() const
{
    return std::any_of(m_accels.begin(), m_accels.end(), [](const CAccelsOb& accel) { return !accel.IsLocked(); });
}

bool CCmdAccelOb::Remove(uint8_t virt, uint16_t key)
{
    for (auto it = m_accels.begin(); it != m_accels.end(); ++it) {
        if (it->IsLocked())
            return false;
        if (it->GetVirt() == virt && it->GetKey() == key) {
            m_accels.erase(it);
            return true;
        }
    }
    return false;
}

bool CCmdAccelOb::RemoveAt(size_t index)
{
    if (index >= m_accels.size() || m_accels[index].IsLocked())
        return false;
    m_accels.erase(m_accels.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void CCmdAccelOb::RemoveUnlocked()
{
    std::erase_if(m_accels, [](const CAccelsOb& accel) { return !accel.IsLocked(); });
}

std::vector<CAccelsOb> CCmdAccelOb::Unlocked() const
{
    std::vector<CAccelsOb> unlocked;
    std::copy_if(m_accels.begin(), m_accels.end(), std::back_inserter(unlocked),
                 [](const CAccelsOb& accel) { return !accel.IsLocked(); });
    return unlocked;
}
