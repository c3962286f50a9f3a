#include "support/TestExitHooks.h"

#include <mutex>
#include <utility>
#include <vector>

namespace orvia::test {

namespace {

std::mutex g_exitHooksLock; // guards ExitHooks()

std::vector<std::function<void()>>& ExitHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

} // namespace

void AtTestExit(std::function<void()> hook)
{
    std::lock_guard<std::mutex> hold(g_exitHooksLock);
    ExitHooks().push_back(std::move(hook));
}

void RunTestExitHooks()
{
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard<std::mutex> hold(g_exitHooksLock);
        hooks.swap(ExitHooks());
    }
    for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook)
        (*hook)();
}

} // namespace orvia::test
