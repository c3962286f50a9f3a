// Where the test programs find the source tree's test data and their own
// build folder. The two paths are compiled into this one small file only:
// every other test file stays free of absolute paths, so that a build in
// another folder (a fresh clone) finds them in the compiler cache.

#include "support/TempDir.h"

namespace orvia::test {

const std::string& testDataDir()
{
    static const std::string dir = ORVIA_TEST_DATA_DIR;
    return dir;
}

const std::string& buildDir()
{
    static const std::string dir = ORVIA_BINARY_DIR;
    return dir;
}

} // namespace orvia::test
