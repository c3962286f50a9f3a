#pragma once

// New unique files in the system's temporary folder ($TMPDIR, else /tmp),
// named with the prefix "PEL", created with mode 0600 so that no other user
// can read or replace them.

#include <string>

namespace orvia::pel {

// Creates the file; returns its open descriptor (or -1) and its path.
int CreateTempFile(std::string& path);

} // namespace orvia::pel
