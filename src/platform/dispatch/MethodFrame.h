#pragma once

// The frame every automation member runs in: it logs the member's entry line
// at level 1 on channel "KOVA", runs the body inside a catch-all, and when
// the body throws logs "\"<log name>\" caught exception" at level 15 on
// "KOVA". The exception is then handed on to the caller only while a macro
// is executing (so the script sees it); otherwise the member returns its
// empty result.
//
// The entry line is finished text (the caller formats its arguments into
// it); it is logged as it stands and never used as a format.

#include <QString>

#include <functional>
#include <type_traits>

namespace orvia {

struct MethodFrame
{
    const char* logName;          // "COrviaObject::Read"
    QString entryLine;            // "COrviaObject::Read(this:0x..., ...)"; empty: no entry line
    std::function<bool()> handOn; // whether a macro is executing; empty: never
};

void LogMethodEntry(const MethodFrame& frame);
// Logs the catch and answers whether the exception goes on to the caller.
bool LogMethodException(const MethodFrame& frame);

template <class Body, class Result = std::invoke_result_t<Body>>
Result RunInMethodFrame(const MethodFrame& frame, Body&& body)
{
    LogMethodEntry(frame);
    try {
        return body();
    } catch (...) {
        if (LogMethodException(frame))
            throw;
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
}

} // namespace orvia
