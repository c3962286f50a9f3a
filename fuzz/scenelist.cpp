// Fuzz target: the scene-list file reader (SceneListFile::Decode), the list
// of message paths that a scene manager saves and loads again.
//
// Input: the file's bytes. Checked besides crashes: a list the reader
// accepts is written again by the writer and read back to the same paths,
// and the reader never names more paths than the file has bytes.

#include "FuzzSupport.h"

#include "output/scenes/SceneListFile.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const auto paths = orvia::SceneListFile::Decode(bytes);
    if (!paths) {
        return 0;
    }
    if (static_cast<size_t>(paths->size()) > size) {
        orvia::fuzz::Fail("the reader named %lld paths from %zu bytes", static_cast<long long>(paths->size()), size);
    }
    const auto again = orvia::SceneListFile::Decode(orvia::SceneListFile::Encode(*paths));
    if (!again || *again != *paths) {
        orvia::fuzz::Fail("a list read back after writing differs from the one written");
    }
    return 0;
}
