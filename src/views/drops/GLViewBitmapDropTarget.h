#pragma once

// CGLViewBitmapDropTarget: the canvas view's target of browser records. An
// image record over an image object of the canvas shows the move effect
// (it replaces that object's picture), elsewhere the copy effect (a new
// image object); a message record shows the copy effect and, dropped, is
// read into the canvas by the main frame. The image object under the point
// is the one the view picks there, and only while the canvas has a current
// scene and a selected node.

#include "views/drops/BrowserDropTarget.h"

class CMfcglView;
class CNode;

namespace orvia::views {

class CGLViewBitmapDropTarget : public CBrowserDropTarget
{
public:
    // Takes images, messages and clip-server records, registered on `view`.
    explicit CGLViewBitmapDropTarget(CMfcglView& view);

    Qt::DropAction DragOver(const QMimeData* data, const QPoint& at) override;
    bool Drop(const QMimeData* data, const QPoint& at) override;

    // The image object remembered by the last hit test, or null.
    CNode* HitImage() const { return m_hitImage; }

private:
    void HitTest(const QPoint& at);
    bool DropImage(const BrowserDragBlock& block);
    bool DropMessage(const BrowserDragBlock& block);

    CMfcglView& m_view;
    CNode* m_hitImage = nullptr;
};

} // namespace orvia::views
