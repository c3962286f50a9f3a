#include "assetbrowser/browserdoc/BrowserPaging.h"

#include <algorithm>

namespace orvia::assetbrowser {

namespace {
constexpr int32_t kNoPageStep = -1;
constexpr int32_t kNoPageBase = -1;
} // namespace

BrowserPageMove ComputePageMove(int32_t current, int32_t total, int32_t base, int32_t pageSize, int32_t delta,
                                BrowserPageStart start)
{
    BrowserPageMove move;
    move.pageSize = pageSize;
    int32_t offset = 0;
    if (delta == kNoPageStep) {
        offset = base == kNoPageBase ? current : base;
    } else {
        const int32_t from = (start == BrowserPageStart::BaseThenDelta && base != kNoPageBase) ? base : current;
        offset = std::max(0, from + delta);
        if (offset == current)
            return move;
    }
    if (pageSize > 0 && total >= pageSize && total - offset < pageSize) {
        move.selection = offset - total + pageSize;
        offset = total - pageSize;
    } else {
        move.selection = (delta != kNoPageStep && delta < 0) ? -delta : 0;
    }
    if (offset >= 0 && pageSize > 0 && offset + pageSize > total && total > offset)
        move.pageSize = total - offset;
    move.offset = offset;
    move.changed = true;
    return move;
}

} // namespace orvia::assetbrowser
