// Test main: gives each test program its own XDG folders, registry file,
// user ODBC file and IPC namespace, so that no test reads or writes the settings, logs, messages
// or shared frames of the user who runs it, and two test programs (of this
// tree or of another clone running at the same time) never share state. The
// programs a test starts inherit all of them. The shared-memory blocks of
// test programs that were killed are swept at the start, and the program's
// own at its end. The software renderer draws with the program's default
// number of threads, and compiles its code without optimizing it. A fresh
// profile's first start opens none of the editing windows.

#include "app/SoftwareRendererThreads.h"
#include "support/IpcBlockSweep.h"
#include "support/TempDir.h"
#include "support/TestExitHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia::test {

namespace {
std::unique_ptr<TempDir> g_root;
}

const std::string& testRoot()
{
    return g_root->path();
}

} // namespace orvia::test

int main(int argc, char** argv)
{
    using orvia::test::g_root;
    g_root = std::make_unique<orvia::test::TempDir>();
    const std::string root = g_root->path();
    for (const char* sub : {"config", "state", "runtime", "documents", "tmp"}) {
        std::filesystem::create_directories(root + "/" + sub);
    }
    chmod((root + "/runtime").c_str(), 0700);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    // Start-up registers the file types in the data folder: never the user's own.
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (root + "/documents").c_str(), 1);
    setenv("TEMP", (root + "/tmp").c_str(), 1);
    setenv("ORVIA_REGISTRY", (root + "/config/registry.reg").c_str(), 1);
    // The data sources the program writes at start-up ("Browser") go into
    // the program's own user ODBC file, not the home's, which test programs
    // running at the same time would share.
    setenv("ODBCINI", (root + "/config/odbc.ini").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Every test program starts on a fresh profile: its first start keeps
    // to the canvas unless a test asks for the first start's windows.
    setenv("ORVIA_FIRST_START_WINDOWS", "0", 1);
    // The program's default number of software renderer drawing threads
    // (none); a run that sets LP_NUM_THREADS keeps its own.
    setenv("LP_NUM_THREADS", std::to_string(orvia::kDefaultSoftwareRendererThreads).c_str(), 0);
    // The renderer compiles its drawing code without LLVM's optimization
    // passes. A test program makes many short-lived contexts, and each one
    // compiles again what the renderer's disk cache does not keep; the
    // suites draw little beside that (a suite of canvas views took 13.8 s of
    // processor time with the passes and 8.4 s without). The cache keeps
    // code compiled so apart from the program's. A run that sets
    // GALLIVM_PERF keeps its own.
    setenv("GALLIVM_PERF", "nopt", 0);
    // Shared-memory blocks and events have machine-wide names.
    const std::string space = orvia::test::TestIpcNamespace(getpid());
    setenv("ORVIA_IPC_NAMESPACE", space.c_str(), 1);
    orvia::test::SweepDeadTestBlocks();

    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    orvia::test::RunTestExitHooks();
    orvia::test::RemoveNamespaceBlocks(space);
    g_root.reset();
    return rc;
}
