#pragma once

// One entry of a still store's listing as the connection hands it out
// (docs/formats/still-store-ftp.md, "Listings the program builds"): the
// still's identifier, a tab and its title.

#include <string>
#include <string_view>

namespace orvia::stillstore {

// "<id>\t<title>": false, outputs left alone, for a text of any other form
// (no tab, or an identifier that is not "%d.%d.%d").
bool SplitStillListEntry(std::string_view entry, std::string* caption, std::string* id);

} // namespace orvia::stillstore
