#pragma once

// The fuzz targets that one fuzz program holds, and how the program picks one.
//
// The targets that link the same libraries are built into one program
// (fuzz/CMakeLists.txt), which is linked once instead of once per target.
// Each target's own file still defines LLVMFuzzerInitialize and
// LLVMFuzzerTestOneInput: the build renames them for the target
// (FuzzRegistration.cpp registers them under the target's name), and the
// program's own pair (FuzzDispatch.cpp) forwards to the target that the
// program was started as: `fuzz_<target>`, a link to the program named for
// the target, as libFuzzer's child processes are started too.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvia::fuzz {

using TestOneInputFunction = int (*)(const uint8_t* data, size_t size);
using InitializeFunction = int (*)(int* argc, char*** argv);
using LeakSuppressionsFunction = const char* (*)();

// A target's entry points: `initialize` is null for a target without an
// LLVMFuzzerInitialize, `leakSuppressions` for one without leak checker
// suppressions of its own (__lsan_default_suppressions, renamed like the
// entry points, which the program's own answers for the chosen target).
struct FuzzTarget
{
    std::string_view name;
    TestOneInputFunction testOneInput = nullptr;
    InitializeFunction initialize = nullptr;
    LeakSuppressionsFunction leakSuppressions = nullptr;
};

// Adds a target to the program's table (at static initialisation, before
// libFuzzer starts). Returns true, for the registering variable.
bool RegisterTarget(const FuzzTarget& target);

// The target a program started under `programPath` runs: the one named by the
// file name's part after "fuzz_"; null when there is none of that name.
const FuzzTarget* TargetForProgram(std::string_view programPath);

} // namespace orvia::fuzz
