#include "objects2d/ports/ImageClipboard.h"

#include <atomic>

namespace orvia {

namespace {

std::atomic<IImageClipboard*> g_clipboard{nullptr};

} // namespace

IImageClipboard* GetImageClipboard()
{
    return g_clipboard.load();
}

void SetImageClipboard(IImageClipboard* clipboard)
{
    g_clipboard.store(clipboard);
}

} // namespace orvia
