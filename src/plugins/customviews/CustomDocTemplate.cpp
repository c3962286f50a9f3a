#include "plugins/customviews/CustomDocTemplate.h"

#include "platform/log/Logger.h"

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

CDispatchObject* CCustomDocTemplate::FrameControl(int32_t window, const QString& context)
{
    QMdiSubWindow* frame = FindFrameByWindow(window);
    auto* view = frame ? dynamic_cast<CCustomMDIView*>(frame->widget()) : nullptr;
    return view ? view->ControlObject(context) : nullptr;
}

int32_t CCustomDocTemplate::ActivateFrame(const QString& caption)
{
    for (const OpenFrameEntry& entry : m_frames) {
        if (!entry.frame || entry.frame->windowTitle() != caption)
            continue;
        if (entry.frame->isMinimized())
            entry.frame->showNormal();
        entry.frame->raise();
        if (m_area)
            m_area->setActiveSubWindow(entry.frame);
        CLogger::Instance().Log(1, "KOVA", "COrviaObject::MDIFrame activating existing window %x",
                                static_cast<uint32_t>(entry.id));
        return entry.id;
    }
    return 0;
}

int32_t CCustomDocTemplate::OpenFrame(const automation::CustomFrameRequest& request)
{
    if (!m_area) {
        CLogger::Instance().Log(15, "KOVA", "Custom Document Template failed to open document");
        return 0;
    }
    Set(request.progId, request.context,
        CustomViewLimits{request.maxWidth, request.maxHeight, request.minWidth, request.minHeight});
    QMdiSubWindow* frame = OpenFrame(*m_area, request.caption);
    // The frame keeps the size asked for within its view's limits, at the
    // place asked for.
    frame->resize(request.width, request.height);
    const QSize kept = frame->size().expandedTo(frame->minimumSize()).boundedTo(frame->maximumSize());
    frame->setGeometry(request.x, request.y, kept.width(), kept.height());
    return FrameWindow(frame);
}

} // namespace orvia::plugins
