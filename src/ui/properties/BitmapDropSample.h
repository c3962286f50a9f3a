#pragma once

// CBitmapDropSample: a window laid over a control (the template bar's
// background sample) that takes the asset browser's pictures and the clip
// server's stills dragged onto it ("OrviaBitmap", "OrviaQuelta"; a
// picture of one of this program's browser windows is its record block,
// read through ui/controls/AssetDrop.h, so a block of another process is
// refused unread) and hands each dropped asset to its owner. It covers
// the control whole and follows its size; drags of anything else (local
// picture files) go on to the control beneath. User-interface thread only.

#include "ui/controls/AssetDrop.h"

#include <QWidget>

#include <functional>

namespace orvia::ui {

class CBitmapDropSample : public QWidget
{
public:
    static constexpr int kControlId = 101;
    using Dropped = std::function<void(const DroppedAsset& asset)>;

    // Laid over `control`, a child of it.
    explicit CBitmapDropSample(QWidget* control);

    void SetOnDropped(Dropped dropped) { m_dropped = std::move(dropped); }
    // Whether the drag data is a browser picture or a clip-server still.
    static bool Takes(const QMimeData* data);
    // The drop of `data`: the owner is handed its asset; false (nothing
    // handed on) when it holds none.
    bool Drop(const QMimeData* data);
    // The local picture file of a dropped asset: a browser picture's own
    // file; a clip-server still fetched from the server and kept as
    // "<host>.<still>.png" in the temporary folder. Empty for a still the
    // server does not have ("Quelta File Does Not Exist" is shown) or
    // cannot be kept.
    static QString PictureFile(const DroppedAsset& asset);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Dropped m_dropped;
};

} // namespace orvia::ui
