#pragma once

// The rules the metadata library keeps for one element of a scene, as it
// stores them: a rule type (the scene's rule types: 1 push, 2 to 9 the
// string and template comparisons, 10 "is one of"), a validation switch and
// its arguments as UTF-8 text. Argument 0 is the tag's qualified name
// ("namespace:tag"), argument 1 the comparison text, the list of allowed
// values or the destination element's GUID.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::metadata {

struct StoredRule
{
    int32_t type = 0;
    bool validation = false;
    std::vector<std::string> arguments;

    bool operator==(const StoredRule& other) const = default;
};

using StoredRules = std::vector<StoredRule>;

// The rule types the library knows (the scene runs them).
inline constexpr int32_t kFirstRuleType = 1;
inline constexpr int32_t kLastRuleType = 10;
// A parsed rule whose tag the image does not define.
inline constexpr int32_t kTagUndefinedRule = -1;

// What one element's rules may hold: more is refused, never cut.
inline constexpr size_t kMaxStoredRules = 4096;
inline constexpr size_t kMaxRuleArguments = 64;
inline constexpr size_t kMaxArgumentBytes = 64 * 1024;
inline constexpr size_t kMaxRulesXmlBytes = 4 * 1024 * 1024;

} // namespace orvia::metadata
