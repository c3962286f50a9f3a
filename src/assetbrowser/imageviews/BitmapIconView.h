#pragma once

// CBrowserBitmapIconView: the images of a browser window as icons or as
// icons and text, built like the message views: a double click or Enter
// places the image on the active canvas (the icon form only when its file
// is there), "Update" does nothing and the menu has no "Update Thumbnail".
// It takes images dragged from another browser window and picture files
// from the file manager; the files of one drop are added and the page is
// reloaded once.

#include "assetbrowser/messageviews/MessageIconView.h"

namespace orvia::assetbrowser {

class CBrowserBitmapIconView : public CBrowserMessageIconView
{
public:
    CBrowserBitmapIconView(CBrowserDoc* document, BrowserListForm form, QWidget* parent = nullptr);

    static QWidget* MakeIcons(CBrowserDoc* document, QWidget* parent);
    static QWidget* MakeIconText(CBrowserDoc* document, QWidget* parent);
};

} // namespace orvia::assetbrowser
