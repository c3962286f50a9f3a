#include "app/EditingWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>

namespace orvia {

CEditingWindows::CEditingWindows(Host host)
    : m_host(std::move(host)),
      m_kept{Kept{WindowKind::SceneGraph, m_host.sceneGraphShown}, Kept{WindowKind::Timeline, m_host.timelineShown}}
{
}

void CEditingWindows::ShowEditingViews(bool show)
{
    if (show) {
        // Nested reads keep the state of the first.
        if (m_depth++ == 0)
            Open();
        return;
    }
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        PutBack();
}

void CEditingWindows::Open()
{
    QMdiArea* area = m_host.area ? m_host.area() : nullptr;
    const QPointer<QMdiSubWindow> active = area ? area->activeSubWindow() : nullptr;
    for (Kept& kept : m_kept) {
        QMdiSubWindow* frame = m_host.frame ? m_host.frame(kept.kind) : nullptr;
        kept.existed = frame != nullptr;
        kept.wasVisible = frame && frame->isVisible();
        if (!kept.switchedOn || !*kept.switchedOn || kept.wasVisible)
            continue;
        if (frame)
            frame->show();
        else if (m_host.create)
            m_host.create(kept.kind);
    }
    // Making a window activates it: the operator's window stays the active one.
    if (area && active && area->subWindowList().contains(active.data()))
        area->setActiveSubWindow(active.data());
}

void CEditingWindows::PutBack()
{
    for (const Kept& kept : m_kept) {
        QMdiSubWindow* frame = m_host.frame ? m_host.frame(kept.kind) : nullptr;
        if (frame && !kept.wasVisible)
            frame->hide();
    }
}

} // namespace orvia
