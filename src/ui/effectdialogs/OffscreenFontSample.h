#pragma once

// COffscreenFontSample: the font tools' live sample (CFontSample) drawn off
// screen into a picture, for the browser's font-style thumbnails
// (assetdb::IFontSampleDrawer). Needs the widgets' application (none in a
// program without widgets: no picture). User-interface thread only.

#include "assetdb/ports/FontSampleDrawer.h"

class COffscreenFontSample : public orvia::assetdb::IFontSampleDrawer
{
public:
    QImage DrawFontSample(const orvia::LogFontA& font, const EFFPAR& effects, const QSize& size) override;
};
