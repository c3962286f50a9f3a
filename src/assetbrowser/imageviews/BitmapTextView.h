#pragma once

// CBrowserBitmapTextView: the images of a browser window as a report, built
// like the message report: the title column sorts by title, a double click
// places the first selected image on the active canvas when its file is
// there, and it takes images and picture files dropped on it.

#include "assetbrowser/messageviews/MessageTextView.h"

namespace orvia::assetbrowser {

class CBrowserBitmapTextView : public CBrowserMessageTextView
{
public:
    explicit CBrowserBitmapTextView(CBrowserDoc* document, QWidget* parent = nullptr);

    static QWidget* MakeReport(CBrowserDoc* document, QWidget* parent);

protected:
    int CompareTitles(const assetdb::MessageRecord& a, const assetdb::MessageRecord& b) const override;
};

} // namespace orvia::assetbrowser
