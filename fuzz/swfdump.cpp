// Fuzz target: the text dump of a Flash movie (CFlashFileDumper::DumpBytes,
// src/app/swf/), the bytes of an SWF file as the open by name reads them.
//
// Checked besides crashes, reads past the bytes and hangs: a movie whose
// header is sound and whose bytes reach the size it gives is dumped to its
// end (the dump ends with the finished banner); every dump is text of at
// most a bounded size per input byte, so that no tag spins out lines of
// its own making.

#include "FuzzSupport.h"

#include "app/swf/FlashFileDumper.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// A dump as large as this per byte of input (and a start) means a loop
// that writes without reading.
// (An 8-bit bitmap inflates a byte into a thousand pixels of nine characters.)
constexpr std::size_t kSwfDumpBytesPerInputByte = 1 << 14;
constexpr std::size_t kSwfDumpSlack = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char* text = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&text, &length);
    if (!out)
        return 0;
    const bool dumped = orvia::CFlashFileDumper(out).DumpBytes(std::vector<uint8_t>(data, data + size));
    std::fclose(out);
    const std::string dump(text, length);
    std::free(text);

    const bool sound = size >= 8 && std::memcmp(data, "FWS", 3) == 0;
    const uint32_t declared = sound ? (data[4] | data[5] << 8 | data[6] << 16 | static_cast<uint32_t>(data[7]) << 24) : 0;
    const bool whole = sound && declared >= 21 && size >= declared;
    static const std::string finished = "\n***** Finished Dumping SWF File Information *****\n";
    if (whole != dumped)
        Fail("a movie of %zu bytes (header size %u) %s", size, declared, dumped ? "dumped though incomplete" : "not dumped to its end");
    if (whole && !dump.ends_with(finished))
        Fail("a dump without its finished banner");
    if (dump.size() > kSwfDumpSlack + size * kSwfDumpBytesPerInputByte)
        Fail("a dump of %zu bytes from %zu input bytes", dump.size(), size);
    return 0;
}
