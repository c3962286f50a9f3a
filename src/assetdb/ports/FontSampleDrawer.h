#pragma once

// IFontSampleDrawer: the live font sample of the font tools (the letters
// "A" and "a" in a style's font with its effects), drawn into a picture for
// the browser's font-style thumbnails.
//
// Implemented by: src/ui/effectdialogs/OffscreenFontSample.h, installed at
// start-up. Without it a font style is stored without a sample picture.

#include "core/types/FontRecords.h"
#include "platform/services/ServiceSlot.h"

#include <QImage>
#include <QSize>

class EFFPAR;

namespace orvia::assetdb {

class IFontSampleDrawer
{
public:
    virtual ~IFontSampleDrawer() = default;
    // The sample of `font` and `effects` in `size`, over transparency; null
    // when it cannot be drawn.
    virtual QImage DrawFontSample(const LogFontA& font, const EFFPAR& effects, const QSize& size) = 0;
};

inline IFontSampleDrawer* FontSampleDrawer()
{
    return Service<IFontSampleDrawer>();
}

} // namespace orvia::assetdb
