#pragma once

// Small helpers the COLLADA importer's files share.

#include <cstdint>
#include <string>

namespace orvia::collada {

inline constexpr const char* kLogChannel = "Collada";
inline constexpr int32_t kProgressLevel = 1;
inline constexpr int32_t kFailureLevel = 7;

// The text without white space at either end.
inline std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// An id reference without its leading "#".
inline std::string WithoutHash(std::string text)
{
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    return text;
}

} // namespace orvia::collada
