#include "views/FBOutputViews.h"

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "views/FBOutputView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace orvia {

CFBOutputViews::CFBOutputViews(QMdiArea* area) : m_area(area) {}

CFBOutputViews::~CFBOutputViews()
{
    for (QPointer<CFBOutputView>& view : m_views) {
        if (!view)
            continue;
        if (QMdiSubWindow* frame = view->FrameWindow())
            delete frame;
        else
            delete view.data();
    }
}

int32_t CFBOutputViews::GetViewCount() const
{
    return static_cast<int32_t>(std::count_if(m_views.begin(), m_views.end(), [](const auto& v) { return !v.isNull(); }));
}

CFBOutputView* CFBOutputViews::FindView(const IOutputCanvasView* view) const
{
    if (!view)
        return nullptr;
    for (const QPointer<CFBOutputView>& made : m_views) {
        if (made && static_cast<const IOutputCanvasView*>(made.data()) == view)
            return made.data();
    }
    return nullptr;
}

IOutputCanvasView* CFBOutputViews::CreateView(CFrameBuffer& buffer)
{
    if (!m_area)
        return nullptr;
    auto* view = new CFBOutputView(buffer);
    if (!view->CreateContext()) {
        delete view;
        return nullptr;
    }
    QMdiSubWindow* frame = m_area->addSubWindow(view);
    frame->setObjectName(view->objectName());
    frame->setWindowTitle(buffer.GetViewTitle());
    // Sized as the canvas view sizes itself to its standard.
    CS standard;
    buffer.GetCS(&standard);
    view->SetCanvasCS(standard, false, true);
    frame->show();
    m_views.erase(std::remove_if(m_views.begin(), m_views.end(), [](const auto& v) { return v.isNull(); }),
                  m_views.end());
    m_views.emplace_back(view);
    return view;
}

void CFBOutputViews::DestroyView(IOutputCanvasView* view)
{
    CFBOutputView* made = FindView(view);
    if (!made)
        return;
    m_views.erase(std::remove(m_views.begin(), m_views.end(), QPointer<CFBOutputView>(made)), m_views.end());
    if (QMdiSubWindow* frame = made->FrameWindow()) {
        if (m_area)
            m_area->removeSubWindow(frame);
        delete frame; // and the view in it
    } else {
        delete made;
    }
}

bool CFBOutputViews::IsOutputView(const IOutputCanvasView* view) const
{
    return FindView(view) != nullptr;
}

bool CFBOutputViews::GetViewFrameRect(const IOutputCanvasView* view, QRect* rect) const
{
    const CFBOutputView* made = FindView(view);
    const QWidget* frame = made ? static_cast<const QWidget*>(made->FrameWindow()) : nullptr;
    if (!frame || !rect)
        return false;
    const QPoint origin = frame->parentWidget() ? frame->parentWidget()->mapToGlobal(frame->pos()) : frame->pos();
    *rect = QRect(origin, frame->size());
    return true;
}

void CFBOutputViews::MoveViewFrame(IOutputCanvasView* view, const QRect& rect)
{
    CFBOutputView* made = FindView(view);
    QMdiSubWindow* frame = made ? made->FrameWindow() : nullptr;
    if (!frame)
        return;
    const QPoint topLeft = frame->parentWidget() ? frame->parentWidget()->mapFromGlobal(rect.topLeft()) : rect.topLeft();
    frame->setGeometry(QRect(topLeft, rect.size()));
    made->update();
}

QRect CFBOutputViews::ClientRect() const
{
    if (!m_area)
        return {};
    const QWidget* client = m_area->viewport();
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

bool CFBOutputViews::IsPlacementVisible(const QRect& rect) const
{
    const QRect client = ClientRect();
    if (client.isEmpty() || rect.isEmpty() || rect.width() > client.width() || rect.height() > client.height())
        return false;
    return client.contains(rect.topLeft()) || client.contains(rect.topRight()) || client.contains(rect.bottomLeft()) ||
           client.contains(rect.bottomRight());
}

} // namespace orvia
