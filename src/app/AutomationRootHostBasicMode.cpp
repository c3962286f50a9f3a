// The application as the root object's BasicModeSize sees it: the canvas
// format through the active canvas view's control, the canvas frame sized
// around the view, the view painted at once. The flag word starts at 0
// (the full user interface) and keeps what a client sets.

#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "scene/graph/SceneGraph.h"
#include "views/MfcglView.h"

#include <QMdiSubWindow>

namespace orvia {

namespace {

// The frame around the canvas view: its sub-window in the main window's
// window area, or the widget it sits in.
QWidget* CanvasFrameOf(QWidget& view)
{
    for (QWidget* parent = view.parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(parent))
            return parent;
    }
    return view.parentWidget();
}

} // namespace

bool CAutomationRootHost::IsEditingSystemMode() const
{
    return CSceneGraph::IsEditingSystemMode();
}

void CAutomationRootHost::ApplyCanvasFormat(int32_t width, int32_t height, double pixelAspect)
{
    // The view's format is its frame buffer's picture's: the new size and
    // pixel aspect go there first, so that the view, which applies its
    // picture again with the format (and the main frame follows it), keeps
    // them.
    CMfcglView* view = m_app.GetCanvasView();
    const bool sized = width > 0 && height > 0;
    if (CFrameBuffer* buffer = view ? view->GetFrameBuffer() : nullptr; buffer && (pixelAspect > 0.0 || sized)) {
        CS standard;
        buffer->GetCS(&standard);
        if (pixelAspect > 0.0)
            standard.SetPixelAspect(pixelAspect);
        if (sized) {
            standard.SetWidth(width);
            standard.SetHeight(height);
        }
        buffer->SetResolution(standard);
    }
    if (m_canvasControl)
        m_canvasControl->ApplyFormat(automation::CanvasFormat{width, height, 0.0, pixelAspect});
}

void CAutomationRootHost::UpdateActiveCanvasWindow()
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->repaint();
}

void CAutomationRootHost::SizeCanvasFrameToClient(int32_t width, int32_t height)
{
    CMfcglView* view = m_app.GetCanvasView();
    QWidget* frame = view ? CanvasFrameOf(*view) : nullptr;
    if (!frame || width <= 0 || height <= 0)
        return;
    // The frame keeps its place; its border and caption stay as they are.
    frame->resize(frame->width() - view->width() + width, frame->height() - view->height() + height);
}

} // namespace orvia
