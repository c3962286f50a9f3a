#pragma once

// An HTML page that mirrors a message: within its first 1024 bytes it names
// the message between "<!--//OrviaMirrorFile " and "//-->". Opening such a
// page by name opens the message it names.

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvia {

// How much of a page is looked at for the mark.
inline constexpr std::size_t kMirrorScanBytes = 1024;

// The message path the page's first bytes name (UTF-8); none without the
// mark, without its end within the bytes looked at, for an empty path, or
// for one that is not UTF-8.
std::optional<QString> MirroredMessagePath(std::string_view head);

} // namespace orvia
