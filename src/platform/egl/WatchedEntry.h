#pragma once

// WatchedEntry: an OpenGL entry point that the program hands out in place of
// the driver's, by name: the watches over the calls that may write depth and
// stencil (DepthStencilWrites) or colour (ColourWrites). Each watched entry
// notes the call and calls the driver's own entry.

#include "platform/egl/GLProc.h"

#include <cstring>
#include <vector>

namespace orvia {

struct WatchedEntry
{
    const char* name;
    GLProc entry;
};

template <typename F>
GLProc AsProc(F entry)
{
    return reinterpret_cast<GLProc>(entry);
}

// The entry watched for `name`, or null when the name is not among them.
inline GLProc FindWatchedEntry(const std::vector<WatchedEntry>& entries, const char* name)
{
    if (!name)
        return nullptr;
    for (const WatchedEntry& watched : entries) {
        if (std::strcmp(watched.name, name) == 0)
            return watched.entry;
    }
    return nullptr;
}

// The driver's entry of one of the 1.x names the program defines itself.
// Should the lookup find the program's own definition, a call would come back
// to it for ever: null then, and the call does nothing.
template <typename F>
F DriverOfDefined(const char* name, F self)
{
    const F entry = reinterpret_cast<F>(GetDriverGLProc(name));
    return entry == self ? nullptr : entry;
}

} // namespace orvia
