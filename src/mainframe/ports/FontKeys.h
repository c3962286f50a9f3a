#pragma once

// IFontKeys: the font browser as the font keys use it. The browser keeps
// the font records of the twenty font keys ("Alt + 0" to "Alt + 9" and
// "Alt + Shift + 0" to "Alt + Shift + 9") and applies one by its name to
// the canvas's current selection. The browser installs it as a service
// while its frame window is open; without one no browser is open and a
// font key does nothing.
//
// Implemented by: src/assetbrowser/frame/BrowserWindowList.h, installed at start-up

#include <QString>

#include <cstdint>

class EFFPAR;

namespace orvia {

struct LogFontA;

class IFontKeys
{
public:
    virtual ~IFontKeys() = default;
    // The key's font record applied to the selection; the browser's answer
    // (0: no record under that name).
    virtual intptr_t ApplyFontKey(const QString& name) = 0;
    // The font record kept under the key's name, copied out (its font and
    // its colour and effect properties; a bitmap font comes built into the
    // effects): the browser's answer, 0 when no record has that name.
    virtual intptr_t GetFontKeyRecord(const QString& name, LogFontA* font, EFFPAR* effects)
    {
        (void)name;
        (void)font;
        (void)effects;
        return 0;
    }
};

} // namespace orvia
