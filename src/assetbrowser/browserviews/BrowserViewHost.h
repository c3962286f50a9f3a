#pragma once

// BrowserViewHost: what a browser view asks of the window it sits in: the
// records per page, a page step of the document (base position or -1, a
// signed step; true when a page was loaded) and where the icon size chosen
// in a view is kept, and the record update from the canvas (the message
// is saved into the record's file first when asked; false when nothing was
// stored). Empty members: the view stands alone (no paging, no update).

#include <cstdint>
#include <functional>

namespace orvia::assetdb {
struct MessageRecord;
}

namespace orvia::assetbrowser {

struct BrowserViewHost
{
    std::function<int32_t()> pageSize;
    std::function<bool(int32_t base, int32_t step)> pageStep;
    std::function<void(int32_t iconSize)> storeIconSize;
    std::function<bool(const assetdb::MessageRecord& record, bool saveMessage)> updateFromCanvas;
};

} // namespace orvia::assetbrowser
