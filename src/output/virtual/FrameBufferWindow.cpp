#include "output/virtual/FrameBufferWindow.h"

namespace orvia {

CFrameBufferWindow::CFrameBufferWindow(IFrameBufferManager* manager) : CFrameBuffer(manager) {}

CFrameBufferWindow::~CFrameBufferWindow()
{
    if (m_window && m_window->IsAlive())
        m_window->Close(); // keeps its placement
    m_window.reset();
}

int32_t CFrameBufferWindow::ShowOutputWindow(int32_t command)
{
    if (!m_window)
        return 0;
    m_window->Show(command);
    return 1;
}

int32_t CFrameBufferWindow::SaveOutputWindowPlacement()
{
    return m_window && m_window->SavePlacement() ? 1 : 0;
}

int32_t CFrameBufferWindow::RestoreOutputWindowPlacement()
{
    return m_window && m_window->RestorePlacement() ? 1 : 0;
}

int32_t CFrameBufferWindow::RecreateOutputWindow()
{
    if (!m_window)
        return 0;
    const QRect rect = m_window->GetScreenRect();
    DestroyOutputWindow();
    return CreateOutputWindow(&rect, 0);
}

int32_t CFrameBufferWindow::DestroyOutputWindow()
{
    if (!m_window)
        return 0;
    m_window.reset();
    return 1;
}

bool CFrameBufferWindow::IsOutputWindowVisible() const
{
    return m_window && m_window->IsVisible();
}

} // namespace orvia
