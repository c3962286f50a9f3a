#pragma once

// CFBOutputViews: the per-output view windows in the main window's client
// area (orvia::IOutputViews): each a CFBOutputView in a child window of
// the client area that holds the canvas view's frame, titled with its
// buffer's name and sized to its raster as the canvas view sizes itself.
// Places are screen coordinates; the placement test asks that a rectangle
// fit the client area and have a corner inside it.
//
// Owned by the canvas outputs (CanvasOutputs.h) and installed while they
// are bound; user-interface thread only.

#include "output/ports/OutputViews.h"

#include <QPointer>

#include <vector>

class CFBOutputView;
class QMdiArea;
class QMdiSubWindow;

namespace orvia {

class CFBOutputViews : public IOutputViews
{
public:
    explicit CFBOutputViews(QMdiArea* area);
    ~CFBOutputViews() override;
    CFBOutputViews(const CFBOutputViews&) = delete;
    CFBOutputViews& operator=(const CFBOutputViews&) = delete;

    // The views made and not destroyed yet.
    int32_t GetViewCount() const;
    CFBOutputView* FindView(const IOutputCanvasView* view) const;

    // ---- IOutputViews ----
    IOutputCanvasView* CreateView(CFrameBuffer& buffer) override;
    void DestroyView(IOutputCanvasView* view) override;
    bool IsOutputView(const IOutputCanvasView* view) const override;
    bool GetViewFrameRect(const IOutputCanvasView* view, QRect* rect) const override;
    void MoveViewFrame(IOutputCanvasView* view, const QRect& rect) override;
    bool IsPlacementVisible(const QRect& rect) const override;

private:
    // The client area's rectangle in screen coordinates.
    QRect ClientRect() const;

    QPointer<QMdiArea> m_area;
    std::vector<QPointer<CFBOutputView>> m_views;
};

} // namespace orvia
