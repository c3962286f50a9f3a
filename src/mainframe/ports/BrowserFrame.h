#pragma once

// IBrowserFrame: the asset browser's frame window as the read road uses it:
// after a message is read, the font browser brings its font styles in line
// with the canvas ("FONTBROWSERSYNC": every style, not only those the
// message uses), and is told the bitmap font of the message read (message
// ID_PLAY_EFFECT_TO_AIR), or of its style by GUID when it has no bitmap
// font. The browser implements it and installs it as a service while its
// frame window is open; without one no browser is open and nothing is
// brought in line.
//
// Implemented by: the asset browser (assetbrowser/frame/BrowserWindowList)

#include <QString>

#include <cstdint>

namespace orvia {

class IBrowserFrame
{
public:
    virtual ~IBrowserFrame() = default;
    // `all`: every style of the browser's list, not only the message's.
    virtual void SyncStylesToCanvas(bool all) = 0;
    // The canvas's bitmap font after a read, by name; the browser's answer.
    virtual intptr_t ShowMessageFont(const QString& bitmapFontName) = 0;
    // The canvas's font style after a read, by its GUID (16 bytes), when
    // it is no bitmap font; true when the browser holds that style.
    virtual bool ShowMessageStyle(const uint8_t* guid)
    {
        (void)guid;
        return false;
    }
};

} // namespace orvia
