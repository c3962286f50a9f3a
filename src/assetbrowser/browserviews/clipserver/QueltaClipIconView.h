#pragma once

// CBrowserQueltaClipIconView: a browser window's view of the clip server's
// clips (kind 5), built on the stills view: the pictures come through the
// DDR, a right click shows the clip's streams, audio tracks and duration
// read live from the server, and clips are neither opened, updated nor
// dragged.

#include "assetbrowser/browserviews/clipserver/QueltaIconView.h"

namespace orvia::assetbrowser {

class CBrowserQueltaClipIconView : public CBrowserQueltaIconView
{
public:
    explicit CBrowserQueltaClipIconView(CBrowserDoc* document, QWidget* parent = nullptr);

    static QWidget* Make(CBrowserDoc* document, QWidget* parent);
    // Whether the clip server's DDR is switched on ("Enable DDR").
    static bool IsBrowsingOn();

    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    void OpenCurrent() override {}
    void UpdateCurrent() override {}
    QMimeData* DragData(int32_t row) override
    {
        (void)row;
        return nullptr;
    }

protected:
    CQueltaList* KindList() const override;
};

} // namespace orvia::assetbrowser
