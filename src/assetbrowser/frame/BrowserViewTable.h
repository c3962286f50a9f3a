#pragma once

// The browser frame's view table: one line per asset kind, with its asset
// button (command and text) and the makers of its icon, report and
// icon-and-text views. A kind whose makers are all null has its button
// disabled; so has a kind whose switch (the clip server's or the still
// store's browsing setting) is off when the button is looked at. Each maker gets the window's document and the frame's view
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
    // The kind's setting, read each time (null: always on).
    bool (*switchedOn)() = nullptr;

    bool HasViews() const { return icon || report || iconText; }
    bool IsEnabled() const { return HasViews() && (!switchedOn || switchedOn()); }
};

// The asset buttons in their tool-bar order.
const std::vector<BrowserKindEntry>& BrowserKindTable();

} // namespace orvia::assetbrowser
