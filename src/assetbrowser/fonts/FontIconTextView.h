#pragma once

// CBrowserFontIconTextView: the font styles one 100-pixel row each, the
// sample on the left and six lines ("Typeface:", "Comments:", "Keywords:",
// "Height:", "Edge Type:", "Last Modified:"; an RGB font style shows
// "Bitmap Font", its name and its hot key instead).

#include "assetbrowser/fonts/FontIconView.h"

namespace orvia::assetbrowser {

class CBrowserFontIconTextView : public CBrowserFontIconView
{
public:
    CBrowserFontIconTextView(CBrowserDoc* document, QWidget* parent);

    static QWidget* Make(CBrowserDoc* document, QWidget* parent);
};

} // namespace orvia::assetbrowser
