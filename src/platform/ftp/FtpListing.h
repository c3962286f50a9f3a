#pragma once

// The folder listings FTP servers send for LIST: one entry a line, in the
// "ls -l" form of Unix servers or the form of MS-DOS servers. Lines that are
// neither (a "total" line, a notice, damaged text) are left out; "." and ".."
// are never entries.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvia {

struct FtpEntry
{
    std::string name;
    bool isDirectory = false;
    std::uint64_t size = 0;
};

// One listing line (without its line end). False, leaving *entry alone, when
// the line is not an entry.
bool ParseFtpListingLine(std::string_view line, FtpEntry* entry);

// A whole listing, lines ended by "\r\n" or "\n", in the server's order.
std::vector<FtpEntry> ParseFtpListing(std::string_view text);

} // namespace orvia
