#pragma once

#include "support/TempDir.h"

#include <cstdlib>

namespace orvia::test {

// The system's temporary folder (TMPDIR) is a folder of this object's own
// while it lives: other test programs running beside it use the system's.
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder() { ::setenv("TMPDIR", m_folder.path().c_str(), 1); }
    ~ScopedTemporaryFolder() { ::unsetenv("TMPDIR"); }
    ScopedTemporaryFolder(const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator=(const ScopedTemporaryFolder&) = delete;

private:
    TempDir m_folder;
};

} // namespace orvia::test
