// Fuzz target: the folder listings an FTP server sends (ParseFtpListing,
// src/platform/ftp/FtpListing.h), the Unix and MS-DOS forms, damaged lines,
// any bytes. Every entry taken has a name the later requests can carry: not
// empty, not "." or "..", no control characters; a folder has no size; and
// each line read on its own gives the entry the whole listing gave.

#include "FuzzSupport.h"

#include "platform/ftp/FtpListing.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void CheckFtpEntry(const orvia::FtpEntry& entry)
{
    if (entry.name.empty() || entry.name == "." || entry.name == "..")
        orvia::fuzz::Fail("an entry named \"%s\" was taken", entry.name.c_str());
    for (char c : entry.name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            orvia::fuzz::Fail("an entry name holds control character %d", c);
    }
    if (entry.isDirectory && entry.size != 0)
        orvia::fuzz::Fail("a folder has a size");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<orvia::FtpEntry> entries = orvia::ParseFtpListing(text);
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        orvia::FtpEntry entry;
        if (orvia::ParseFtpListingLine(line, &entry)) {
            if (next >= entries.size() || entries[next].name != entry.name)
                orvia::fuzz::Fail("line and listing disagree");
            CheckFtpEntry(entry);
            ++next;
        }
        pos = end + 1;
    }
    if (next != entries.size())
        orvia::fuzz::Fail("the listing has %zu entries, its lines %zu", entries.size(), next);
    return 0;
}
