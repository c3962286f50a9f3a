#include "BenchPaths.h"

#ifndef ORVIA_PROGRAM
#error "the build gives the benchmarks' paths (bench/CMakeLists.txt)"
#endif

namespace orvia::bench {

const char* ProgramPath()
{
    return ORVIA_PROGRAM;
}

const char* SourceFolder()
{
    return ORVIA_SOURCE_DIR;
}

const char* MediaServicePath()
{
    return ORVIA_MEDIA_SERVICE;
}

const char* SampleMakerPath()
{
    return ORVIA_SAMPLE_MAKER;
}

const char* SimRendererFolder()
{
    return ORVIA_SIM_RENDERER_FOLDER;
}

const char* ObjectLibraryFolder()
{
    return ORVIA_OBJECT_LIBRARY_FOLDER;
}

} // namespace orvia::bench
