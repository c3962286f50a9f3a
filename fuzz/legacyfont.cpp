// Fuzz target: a legacy character generator's font file, as the legacy font
// browser reads its header from each file of a folder and the legacy font
// set reads the whole font into a slot.
//
// Input: the file's bytes.
//
// 1. Fewer than 136 bytes, or another magic, is no font.
// 2. A header that reads has names that fit their fields (60 and 68 bytes)
//    and hold no NUL; nothing past byte 136 changes them.
// 3. A whole font that reads is consistent: a 10-byte entry per code (at
//    most 256), every glyph inside its bitmap block, a palette of 0 or 257
//    words, its header's names; a font the header refuses never reads.

#include "FuzzSupport.h"

#include "ui/dialogs/VaranoxFontFile.h"
#include "views/legacy/VnxFontFile.h"

#include <vector>

using orvia::fuzz::Fail;
using orvia::ui::VaranoxFontHeader;

namespace {

void CheckWholeFont(const std::vector<uint8_t>& bytes, bool headerRead)
{
    QString error;
    const auto font = orvia::legacy::ParseVnxFont(bytes.data(), bytes.size(), &error);
    if (!font) {
        if (error.isEmpty())
            Fail("a font refused without a reason");
        return;
    }
    if (!headerRead)
        Fail("a whole font read where its header was refused");
    if (font->characters.empty() || font->characters.size() > 256)
        Fail("a character count out of range");
    if (!font->palette.empty() && font->palette.size() != 257)
        Fail("a palette of another size");
    for (const auto& entry : font->characters) {
        const uint64_t width = entry[1];
        const uint64_t offset = (uint64_t{entry[2]} << 24) | (uint64_t{entry[3]} << 16) | (entry[4] << 8) | entry[5];
        if (width > 0 && offset + ((width + 7) / 8) * static_cast<uint64_t>(font->height) > font->bitmaps.size())
            Fail("a glyph outside the bitmap block");
    }
}

} // namespace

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
    CheckWholeFont(bytes, header.has_value());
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
