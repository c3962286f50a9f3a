// The main window's "Canvas Resolution" command.

#include "ui/MainFrameWnd.h"

#include "gl/CS.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/prompt/PromptService.h"
#include "ui/dialogs/resolution/CanvasResolution.h"
#include "views/MfcglView.h"

#include <QSize>

bool CMainFrameWnd::OnCanvasResolution()
{
    // Unattended, no dialog opens: nothing changes.
    if (!m_canvasView || orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed())
        return false;
    orvia::IFrameBufferManager* manager = m_canvasView->GetFrameBufferMgr();
    CCanvasResolution dialog(&m_frame, manager, this);
    dialog.exec();
    if (!dialog.Changed())
        return false;
    // The current output's standard becomes the canvas's raster.
    auto* current = manager ? dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(manager->GetCurrentNumber()))
                            : nullptr;
    if (current) {
        CS standard;
        current->GetCS(&standard);
        SetCanvasSize(QSize(standard.width, standard.height), true);
    }
    return true;
}
