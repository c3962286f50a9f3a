// The file version text of a renderer library, split into the version and
// the build number: any text gives a terminated version of at most 127
// characters and a build from 0 to INT_MAX.

#include "gl/VTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    char version[128];
    std::memset(version, 'x', sizeof(version));
    int build = -1;
    VTable::ParseFileVersion(text.c_str(), version, &build);
    if (std::memchr(version, '\0', sizeof(version)) == nullptr || build < 0)
        std::abort();
    return 0;
}
