#pragma once

// CRgbFontViewerRunner: the font sample's viewer of an RGB bitmap font: the
// "Font Browser" of the font (CDisplayRGBFont) without a browser document,
// titled "Bitmap Font", showing the characters of a copy of the font.

#include "ui/ports/BitmapFontViewer.h"

namespace orvia::assetbrowser {

class CDisplayRGBFont;

class CRgbFontViewerRunner : public ui::IBitmapFontViewer
{
public:
    static constexpr const char* kTitle = "Bitmap Font";

    void ShowBitmapFont(const LogFontA& font, const EFFPAR& effects, QWidget* parent) override;
    // The viewer while it is open (null otherwise).
    CDisplayRGBFont* OpenViewer() const { return m_open; }

private:
    CDisplayRGBFont* m_open = nullptr;
};

} // namespace orvia::assetbrowser
