// The timeline window of the canvas document: made the first time Window >
// Show or hide timeline turns it on, a child window of the main window that
// hides when closed, its layout "Time Line".

#include "app/OrviaApp.h"

#include "ui/MainFrameWnd.h"
#include "views/timeline/TimelineFrame.h"

#include <QMdiSubWindow>

bool COrviaApp::CreateTimelineWindow()
{
    if (!m_mainFrame || !m_document || m_timelineFrame)
        return m_timelineFrame != nullptr;
    auto* content = new orvia::timeline::CTimelineFrame(*m_document);
    m_timelineFrame = m_mainFrame->AddHidingChildWindow(content);
    if (!m_timelineFrame)
        return false;
    m_sceneWindows.SetTimelineFrame(m_timelineFrame);
    content->OnInitialUpdate();
    return true;
}
