#pragma once

// CRuleListBlock: one rule list handed out through the C entry points, with
// the texts and pointer arrays it points into. Each rule has at least two
// arguments (missing ones empty), as the scene's rules read two.

#include "metadatalib/MetadataAbi.h"
#include "metadatalib/MetadataRules.h"

#include <deque>
#include <string>
#include <vector>

namespace orvia::metadata {

class CRuleListBlock
{
public:
    static constexpr size_t kMinArguments = 2;

    explicit CRuleListBlock(const StoredRules& rules);
    CRuleListBlock(const CRuleListBlock&) = delete;
    CRuleListBlock& operator=(const CRuleListBlock&) = delete;

    const AbiRuleList* List() const { return &m_list; }

private:
    std::deque<std::string> m_texts;
    std::vector<std::vector<const char*>> m_arguments;
    std::vector<AbiRule> m_rules;
    AbiRuleList m_list{};
};

} // namespace orvia::metadata
