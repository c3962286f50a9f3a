#pragma once

// Archive bytes for the rule tests: what a store writes, and a load that
// answers the archive exception's cause (-1 when the load went through).

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orvia::test {

using RuleBytes = std::vector<uint8_t>;

inline RuleBytes StoredRuleBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return RuleBytes(data.begin(), data.end());
}

inline int LoadRuleBytes(const RuleBytes& bytes, const std::function<void(CArchive&)>& load)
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

} // namespace orvia::test
