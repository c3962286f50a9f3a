// Fuzz target: the field order of a movie's XMP (orvia::XmpWriter), read as
// the movie dialog and the movie code read it: the bytes are written to a
// file and opened through exempi, with the QuickTime handler or by packet
// scanning.
//
// Input: a steering byte (bit 0: the file is named ".mov", so the QuickTime
// handler reads it; else ".bin", scanned for a packet), then the file.
//
// Checked besides crashes: ReadFile answers true or false, and a file that
// was read gives a field order of -1, 0, 1 or 2.

#include "FuzzSupport.h"

#include "objects2d/XmpWriter.h"

#include <cstdint>
#include <span>
#include <string>

using orvia::XmpWriter;
using orvia::fuzz::Fail;

namespace {

std::string g_moviePath;
std::string g_scanPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_moviePath = orvia::fuzz::PrivatePath("clip.mov");
    g_scanPath = orvia::fuzz::PrivatePath("clip.bin");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string& path = (data[0] & 1) ? g_moviePath : g_scanPath;
    orvia::fuzz::WriteFile(path, std::span<const uint8_t>(data + 1, size - 1));
    XmpWriter xmp;
    if (!xmp.ReadFile(path)) {
        orvia::fuzz::Note("not read");
        return 0;
    }
    const int order = xmp.GetFieldOrder();
    if (order < XmpWriter::kFieldOrderMissing || order > XmpWriter::kFieldOrderLower)
        Fail("a field order of %d", order);
    orvia::fuzz::Note("field order %d", order);
    xmp.CloseFile();
    return 0;
}
