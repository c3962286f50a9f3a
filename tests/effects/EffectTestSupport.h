#pragma once

// Helpers of the object effect tests: the effect factory installed for the
// test, archive bytes in and out, a node whose primitive takes effects.

#include "effects/ObjectEffectFactory.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace orvia::test::effects {

using Bytes = std::vector<uint8_t>;

inline Bytes Store(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return Bytes(data.begin(), data.end());
}

// The archive exception's cause, or -1 when the bytes load.
inline int Load(const Bytes& bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        load(ar);
        return -1;
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
}

// Little-endian writers of the values a stored effect holds.
inline void Add32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}
inline void AddFloat(Bytes& bytes, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    Add32(bytes, word);
}
inline void AddDouble(Bytes& bytes, double value)
{
    uint64_t word = 0;
    std::memcpy(&word, &value, 8);
    Add32(bytes, static_cast<uint32_t>(word));
    Add32(bytes, static_cast<uint32_t>(word >> 32));
}

// The application's effect factory for the test's lifetime.
class InstalledEffects
{
public:
    InstalledEffects() : m_installed(&m_factory) {}

private:
    CObjectEffectFactory m_factory;
    orvia::ScopedService<orvia::IObjectEffectFactory> m_installed;
};

} // namespace orvia::test::effects
