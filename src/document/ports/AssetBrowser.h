#pragma once

// IAssetBrowser: the asset browser as the canvas document feeds it: a saved
// message file with the thumbnail of what its message shows. The browser
// installs it as a service; without one no entry is made.
//
// Implemented by: src/assetbrowser/frame/BrowserWindowList.h, installed at start-up

#include "platform/egl/Image.h"

#include <QString>

namespace orvia {

class IAssetBrowser
{
public:
    virtual ~IAssetBrowser() = default;
    // Adds (or refreshes) the file's entry; false when it was not taken.
    // The thumbnail's rows run top-down, straight RGBA (empty: none could be drawn).
    virtual bool AddFile(const QString& path, const Image& thumbnail) = 0;
};

} // namespace orvia
