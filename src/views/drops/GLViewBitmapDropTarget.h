#pragma once

// CGLViewBitmapDropTarget: the canvas view's target of browser records. An
// image record over an image object of the canvas shows the move effect
// (it replaces that object's picture), elsewhere the copy effect (a new
// image object); a message record shows the copy effect and, dropped, is
// read into the canvas by the main frame. A still of the still server (its
// name in the still-server drag text) is dropped as an image record is: it
// replaces the picture of the image object under the point, else becomes
// a new image object. The image object under the point
// is the one the view picks there, and only while the canvas has a current
// scene and a selected node.

#include "views/CanvasViewMessages.h"
#include "views/drops/BrowserDropTarget.h"

#include <QString>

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
    bool DropStill(const QString& name);
    // UWM_ASSET_DROPPED to the view, for the image object hit (if any).
    void SendAssetDrop(AssetDrop asset);

    CMfcglView& m_view;
    CNode* m_hitImage = nullptr;
};

} // namespace orvia::views
