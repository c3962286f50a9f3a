// Registers one fuzz target of a fuzz program under its name.
//
// Compiled once per target with the target's compile definitions: its name in
// ORVIA_FUZZ_TARGET_NAME, and LLVMFuzzerTestOneInput, LLVMFuzzerInitialize and
// __lsan_default_suppressions renamed to the target's own names, as in the
// target's file. A target without the last two leaves their weak references
// null.

#include "FuzzTargets.h"

#ifndef ORVIA_FUZZ_TARGET_NAME
#error "ORVIA_FUZZ_TARGET_NAME names the target this file registers"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions();

namespace {

[[maybe_unused]] const bool g_registered = orvia::fuzz::RegisterTarget(
    {ORVIA_FUZZ_TARGET_NAME, &LLVMFuzzerTestOneInput, &LLVMFuzzerInitialize, &__lsan_default_suppressions});

} // namespace
