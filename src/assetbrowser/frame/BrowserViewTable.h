#pragma once

// The browser frame's view table: one line per asset kind, with its asset
// button (command and text) and the makers of its icon, report and
// icon-and-text views. A kind whose makers are all null has its button
// disabled. Each maker gets the window's document and the frame's view
// stack as parent and answers a CBrowserIconView or CBrowserTextView.

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace orvia::assetbrowser {

class CBrowserDoc;

using BrowserViewMaker = QWidget* (*)(CBrowserDoc* document, QWidget* parent);

struct BrowserKindEntry
{
    int32_t kind = -1;
    uint32_t command = 0;
    const char* text = "";
    const char* tip = "";
    BrowserViewMaker icon = nullptr;
    BrowserViewMaker report = nullptr;
    BrowserViewMaker iconText = nullptr;

    bool HasViews() const { return icon || report || iconText; }
};

// The asset buttons in their tool-bar order.
const std::vector<BrowserKindEntry>& BrowserKindTable();

} // namespace orvia::assetbrowser
