#pragma once

// What a test program does as its tests have ended, before its own folder
// (the XDG folders and the temporary folder of the run) is removed: a
// helper that keeps something outside the process running (a database
// server) stops it here, while its files are still there.

#include <functional>

namespace orvia::test {

// `hook` runs once when the program's tests have ended, last added first.
void AtTestExit(std::function<void()> hook);
// Runs the hooks added so far (the test program's main).
void RunTestExitHooks();

} // namespace orvia::test
