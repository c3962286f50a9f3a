// Fuzz target: the ".saf" safe-title file reader, as File Open and the
// safe-title dialog's Recall reach it.
//
// Input: the bytes of a ".saf" file.
//
// 1. SafeTitleFile::Parse takes exactly the files of at least 28 bytes whose
//    version is 1 or below; a refusal gives a reason.
// 2. What it takes writes back as the file's first 28 bytes, every float's
//    bits as they were.

#include "FuzzSupport.h"

#include "mainframe/SafeTitleFile.h"

#include <cstring>
#include <string>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string reason;
    const auto values = orvia::SafeTitleFile::Parse({data, size}, &reason);
    uint32_t version = 0;
    if (size >= sizeof(version))
        std::memcpy(&version, data, sizeof(version));
    const bool readable = size >= orvia::SafeTitleFile::kFileBytes && version <= orvia::SafeTitleFile::kVersion;
    if (values.has_value() != readable)
        Fail("Parse %s a file of %zu bytes and version %u", values ? "took" : "refused", size, version);
    if (!values) {
        if (reason.empty())
            Fail("Parse refused the file without a reason");
        return 0;
    }
    std::string written = orvia::SafeTitleFile::Encode(*values);
    if (written.size() != orvia::SafeTitleFile::kFileBytes)
        Fail("Encode wrote %zu bytes", written.size());
    // A version 0 file is written back as version 1.
    std::memcpy(written.data(), data, sizeof(version));
    if (std::memcmp(written.data(), data, orvia::SafeTitleFile::kFileBytes) != 0)
        Fail("the values read do not write back as the file's bytes");
    return 0;
}
