// Fuzz target: the header of a legacy character generator's font file, as
// the legacy font browser reads it from each file of a folder.
//
// Input: the file's first bytes.
//
// 1. Fewer than 136 bytes, or another magic, is no font.
// 2. A header that reads has names that fit their fields (60 and 68 bytes)
//    and hold no NUL; nothing past byte 136 changes them.

#include "FuzzSupport.h"

#include "ui/dialogs/VaranoxFontFile.h"

#include <vector>

using orvia::fuzz::Fail;
using orvia::ui::VaranoxFontHeader;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy: a read past it is a sanitizer report.
    const std::vector<uint8_t> bytes(data, data + size);
    const auto header = VaranoxFontHeader::Read(bytes.data(), bytes.size());
    if (size < VaranoxFontHeader::kSize) {
        if (header)
            Fail("a header read from fewer than 136 bytes");
        return 0;
    }
    if (!header)
        return 0;
    if (header->firstName.size() > static_cast<qsizetype>(VaranoxFontHeader::kFirstNameSize) ||
        header->secondName.size() > static_cast<qsizetype>(VaranoxFontHeader::kSecondNameSize))
        Fail("a name longer than its field");
    if (header->firstName.contains(QChar(0)) || header->secondName.contains(QChar(0)))
        Fail("a name holding its terminator");
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + VaranoxFontHeader::kSize);
    const auto again = VaranoxFontHeader::Read(head.data(), head.size());
    if (!again || again->firstName != header->firstName || again->secondName != header->secondName)
        Fail("bytes past the header changed it");
    return 0;
}
