#pragma once

// The catch-all guards of the entry points: run a call, catch whatever it
// throws, and log the operation's name followed by "caught exception" at
// level 15.
//
// Automation members quote the name ("\"CNodeProxy::Id\" caught exception",
// channel "KOVA": the defaults); scene and thread operations write it plain
// ("CSceneGraph::Clear caught exception") on their own channel. The call runs
// under a CSeTranslator, as every guarded entry point does. A thread's forced
// unwinding (cancellation) is never swallowed.

#include "core/crash/SeTranslator.h"

#include <cxxabi.h>
#include <utility>

namespace orvia {

struct CatchAllOptions
{
    const char* channel = "KOVA";
    bool quoted = true;
    // When set and it answers true (a macro is executing), the exception is
    // passed on to the caller after it was logged.
    bool (*rethrowIf)() = nullptr;
};

// Logs the "caught exception" line of `name` as `options` say.
void LogCaughtException(const char* name, const CatchAllOptions& options = {});

// Runs `fn`; true when it returned, false when it threw (and was logged).
template <class Fn>
bool GuardedCall(const char* name, Fn&& fn, const CatchAllOptions& options = {})
{
    try {
        CSeTranslator translator;
        std::forward<Fn>(fn)();
        return true;
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (...) {
        LogCaughtException(name, options);
        if (options.rethrowIf && options.rethrowIf())
            throw;
        return false;
    }
}

} // namespace orvia
