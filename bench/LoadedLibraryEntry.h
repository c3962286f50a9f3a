#pragma once

// LoadedLibraryEntry: an entry of a simulated device's library that the
// program under measure loaded itself (a bench sets the simulation's knobs
// and reads its counters through it); null while the library is not loaded
// or has no such entry.

#include <dlfcn.h>

#include <string>

namespace orvia::bench {

template <typename Entry>
Entry LoadedLibraryEntry(const std::string& library, const char* name)
{
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, name));
    ::dlclose(handle);
    return entry;
}

} // namespace orvia::bench
