#include "assetbrowser/imageviews/BitmapTextView.h"

#include "assetbrowser/browserdoc/BrowserHints.h"

namespace orvia::assetbrowser {

CBrowserBitmapTextView::CBrowserBitmapTextView(CBrowserDoc* document, QWidget* parent)
    : CBrowserMessageTextView(document, kAssetImages, parent)
{
}

QWidget* CBrowserBitmapTextView::MakeReport(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserBitmapTextView(document, parent);
}

int CBrowserBitmapTextView::CompareTitles(const assetdb::MessageRecord& a, const assetdb::MessageRecord& b) const
{
    return a.title.compare(b.title, Qt::CaseInsensitive);
}

} // namespace orvia::assetbrowser
