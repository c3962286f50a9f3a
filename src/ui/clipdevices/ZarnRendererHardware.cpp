#include "ui/clipdevices/ZarnRendererHardware.h"

#include "devices/zarn/ZarnHardware.h"
#include "mainframe/MainFrame.h"
#include "ui/MainFrameWnd.h"

namespace orvia::ui {

CZarnRendererHardware::CZarnRendererHardware(devices::CZarnHardware& zarn) : m_zarn(zarn) {}

bool CZarnRendererHardware::HasMessageWindow() const
{
    return m_zarn.GetGPIThreadMainWnd().IsAlive();
}

void CZarnRendererHardware::SetMessageWindow(QWidget* window)
{
    auto* frame = dynamic_cast<CMainFrameWnd*>(window);
    if (!frame || HasMessageWindow())
        return;
    m_window = window;
    m_receiver = frame->Frame().Receiver();
    m_zarn.SetGPIThreadMainWnd(m_receiver);
}

void CZarnRendererHardware::MessageWindowGone(QWidget* window)
{
    if (!window || window != m_window)
        return;
    m_zarn.ForgetGPIThreadMainWnd(m_receiver);
    m_window = nullptr;
    m_receiver = {};
}

} // namespace orvia::ui
