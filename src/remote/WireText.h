#pragma once

// WireText: what a text becomes on a connection: the bytes themselves, or in
// Unicode mode each byte (ANSI code page) as a UTF-16LE character.

#include <string>

namespace orvia::vexlan {

std::string WireText(const std::string& bytes, bool unicode);

} // namespace orvia::vexlan
