#include "metadatalib/RuleListBlock.h"

#include <algorithm>

namespace orvia::metadata {

CRuleListBlock::CRuleListBlock(const StoredRules& rules)
{
    m_arguments.resize(rules.size());
    for (size_t i = 0; i < rules.size(); ++i) {
        const StoredRule& rule = rules[i];
        const size_t count = std::max(rule.arguments.size(), kMinArguments);
        for (size_t a = 0; a < count; ++a) {
            m_texts.push_back(a < rule.arguments.size() ? rule.arguments[a] : std::string());
            m_arguments[i].push_back(m_texts.back().c_str());
        }
    }
    for (size_t i = 0; i < rules.size(); ++i) {
        m_rules.push_back({rules[i].type, rules[i].validation ? 1 : 0, static_cast<int32_t>(m_arguments[i].size()),
                           m_arguments[i].data()});
    }
    m_list.count = static_cast<int32_t>(m_rules.size());
    m_list.rules = m_rules.data();
}

} // namespace orvia::metadata
