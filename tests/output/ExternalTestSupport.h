#pragma once

// The simulated device library (tests/support/output/SimDeviceLibrary.cpp)
// as the device-library tests reach it: its built variants and the calls a
// loaded copy recorded.

#include "support/TempDir.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace orvia::test {

inline std::string SimDevicePath(const std::string& variant)
{
    return buildDir() + "/tests/testdevices/" + variant + ".so";
}

// The loaded copy at `path`, or null when it is not loaded (RTLD_NOLOAD: the
// handle is given back at once, the library stays as loaded as it was).
inline void* LoadedSimDevice(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return nullptr;
    void* handle = ::dlopen(resolved, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle;
}

// The calls the copy at `path` recorded, one line each; empty when not loaded.
inline std::string SimDeviceCalls(const std::string& path)
{
    void* handle = LoadedSimDevice(path);
    auto calls = handle ? reinterpret_cast<const char* (*)()>(::dlsym(handle, "OrviaSimDeviceCalls")) : nullptr;
    return calls ? calls() : "";
}

inline void ClearSimDeviceCalls(const std::string& path)
{
    void* handle = LoadedSimDevice(path);
    if (auto clear = handle ? reinterpret_cast<void (*)()>(::dlsym(handle, "OrviaSimDeviceClearCalls")) : nullptr)
        clear();
}

// How often `part` stands in `text`.
inline size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace orvia::test
