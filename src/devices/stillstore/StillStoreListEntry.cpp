#include "devices/stillstore/StillStoreListEntry.h"

#include "devices/stillstore/StillStoreList.h"

namespace orvia::stillstore {

bool SplitStillListEntry(std::string_view entry, std::string* caption, std::string* id)
{
    const size_t tab = entry.find('\t');
    if (tab == std::string_view::npos || !IsStillId(entry.substr(0, tab)))
        return false;
    *id = std::string(entry.substr(0, tab));
    *caption = std::string(entry.substr(tab + 1));
    return true;
}

} // namespace orvia::stillstore
