#pragma once

// Text windows made ready for an output's draw in tests: sized, given their
// text, laid out and with every character's glyph cached (the output does
// the caching before it draws a window).

#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"

#include <QString>

#include <cstdint>

namespace orvia::test {

inline void PrepareText(CWindow2D& window, int32_t width, int32_t height, const QString& text)
{
    window.SetSize(width, height);
    window.SetWindowRect({0, 0, width, height});
    window.LegacyWindow().Resize({0, 0, width, height});
    window.LegacyWindow().DLObject().AddWideText(text);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements()) {
        if (element->Kind() == 0)
            window.CacheChar(static_cast<CMyCharObj*>(element.get()));
    }
}

// `words` repeated and cut to exactly `characters` characters.
inline QString Repeated(const QString& words, int32_t characters)
{
    QString text;
    while (text.size() < characters)
        text += words;
    text.truncate(characters);
    return text;
}

} // namespace orvia::test
