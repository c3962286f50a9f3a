#include "assetbrowser/imageviews/BitmapIconView.h"

#include "assetbrowser/browserdoc/BrowserHints.h"

namespace orvia::assetbrowser {

CBrowserBitmapIconView::CBrowserBitmapIconView(CBrowserDoc* document, BrowserListForm form, QWidget* parent)
    : CBrowserMessageIconView(document, form, kAssetImages, parent)
{
}

QWidget* CBrowserBitmapIconView::MakeIcons(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserBitmapIconView(document, BrowserListForm::Icons, parent);
}

QWidget* CBrowserBitmapIconView::MakeIconText(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserBitmapIconView(document, BrowserListForm::IconText, parent);
}

} // namespace orvia::assetbrowser
