#pragma once

// Registry string data as .reg files and hive files both hold it: UTF-16
// little-endian code units, the last one usually a NUL.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvia::registry {

// The text of the bytes without its one closing NUL; none for an odd count.
std::optional<QString> Utf16RegistryText(const std::vector<uint8_t>& bytes);

} // namespace orvia::registry
