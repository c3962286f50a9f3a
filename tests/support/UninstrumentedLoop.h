#pragma once

// ORVIA_UNINSTRUMENTED_LOOP: marks a test harness's own pixel loop to be
// left out of the sanitizers' and the fuzzer's instrumentation. Only for a
// loop that reads a buffer whose size the caller knows (a frame the output
// handed over, a buffer the harness sized): a sanitized build checks each
// of the millions of reads a frame takes, which made such loops most of a
// suite's processor time and made readers fall behind the output. The
// program under test stays instrumented.
//
// ORVIA_VECTORIZED_LOOP, before such a loop's `for`: asks clang to vectorize
// it even at -O1 (the sanitized build's test files), where it otherwise
// leaves loops scalar.
#if defined(__clang__)
#define ORVIA_UNINSTRUMENTED_LOOP __attribute__((no_sanitize("address", "undefined", "coverage")))
#define ORVIA_VECTORIZED_LOOP _Pragma("clang loop vectorize(enable)")
#else
#define ORVIA_UNINSTRUMENTED_LOOP __attribute__((no_sanitize("address", "undefined")))
#define ORVIA_VECTORIZED_LOOP
#endif
