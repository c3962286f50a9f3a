#include "plugins/views/CustomDocTemplate.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace orvia::plugins {

void CCustomDocTemplate::Set(const QString& progId, const QString& viewName, const CustomViewLimits& limits)
{
    m_progId = progId;
    m_viewName = viewName;
    m_limits = limits;
}

QMdiSubWindow* CCustomDocTemplate::OpenFrame(QMdiArea& area, const QString& caption)
{
    auto* view = new CCustomMDIView(m_host, *this);
    QMdiSubWindow* frame = area.addSubWindow(view, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(caption);
    frame->resize(10, 10);
    frame->show();
    // Closed frames leave the list the next time one opens.
    std::erase_if(m_frames, [](const OpenFrameEntry& entry) { return entry.frame.isNull(); });
    m_frames.push_back(OpenFrameEntry{QPointer<QMdiSubWindow>(frame), m_nextWindow++});
    return frame;
}

QMdiSubWindow* CCustomDocTemplate::FindFrameByWindow(int32_t window) const
{
    for (const OpenFrameEntry& entry : m_frames) {
        if (entry.frame && entry.id == window)
            return entry.frame;
    }
    return nullptr;
}

int32_t CCustomDocTemplate::FrameWindow(const QMdiSubWindow* frame) const
{
    for (const OpenFrameEntry& entry : m_frames) {
        if (entry.frame == frame)
            return entry.id;
    }
    return 0;
}

} // namespace orvia::plugins
