#pragma once

// The absolute paths the benchmarks need: the programs they start and the
// folders they read. They come from the build (BenchPaths.cpp is the one
// benchmark file compiled with them), so that the benchmarks' own files carry
// no absolute path and hit the compiler cache from a clone in another folder.

namespace orvia::bench {

// The program itself (`orvia`).
const char* ProgramPath();
// The source tree's root.
const char* SourceFolder();
// The media service program (`orvia-avsvc`).
const char* MediaServicePath();
// The sample messages' maker (`make_samples`).
const char* SampleMakerPath();
// The simulated renderer board's libraries.
const char* SimRendererFolder();
// The tests' object libraries (tests/support/plugins/TestObjectLibrary.cpp).
const char* ObjectLibraryFolder();

} // namespace orvia::bench
