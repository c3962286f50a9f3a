#pragma once

// IBitmapFontViewer: the viewer of an RGB bitmap font the font sample opens
// on a double-click: a modal window titled "Bitmap Font" that lists the
// font's characters with their pictures, on a copy of the font.
//
// Implemented by: the asset browser's font viewer (CRgbFontViewerRunner),
// installed at start-up. Without it a double-click opens nothing.

#include "core/types/FontRecords.h"

class EFFPAR;
class QWidget;

namespace orvia::ui {

class IBitmapFontViewer
{
public:
    virtual ~IBitmapFontViewer() = default;
    // Shows the bitmap font of `effects` (the font's face name as the
    // viewer's name); returns when the viewer closes. Nothing for a record
    // without a bitmap font.
    virtual void ShowBitmapFont(const LogFontA& font, const EFFPAR& effects, QWidget* parent) = 0;
};

} // namespace orvia::ui
