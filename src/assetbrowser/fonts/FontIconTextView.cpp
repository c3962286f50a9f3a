#include "assetbrowser/fonts/FontIconTextView.h"

namespace orvia::assetbrowser {

CBrowserFontIconTextView::CBrowserFontIconTextView(CBrowserDoc* document, QWidget* parent)
    : CBrowserFontIconView(document, parent, BrowserListForm::IconText)
{
}

QWidget* CBrowserFontIconTextView::Make(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserFontIconTextView(document, parent);
}

} // namespace orvia::assetbrowser
