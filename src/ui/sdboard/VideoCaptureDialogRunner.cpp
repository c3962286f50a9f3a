#include "ui/sdboard/VideoCaptureDialogRunner.h"

#include "ui/MainFrameWnd.h"
#include "ui/WindowLayout.h"

CVideoCaptureDialogRunner::CVideoCaptureDialogRunner(QWidget* owner, CDialogVideoCapture::ManagerSource managers)
    : m_owner(owner), m_managers(std::move(managers))
{
}

CVideoCaptureDialogRunner::~CVideoCaptureDialogRunner()
{
    Destroy();
}

bool CVideoCaptureDialogRunner::Prepare()
{
    if (m_dialog)
        return true;
    m_dialog = new CDialogVideoCapture(m_owner, m_managers);
    // The main window's place for it, when it keeps one.
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(m_owner)) {
        orvia::ui::LayoutRect place;
        if (frame->GetVideoCaptureRect(&place) && !place.IsEmpty())
            m_dialog->move(place.left, place.top);
    }
    return true;
}

void CVideoCaptureDialogRunner::Show()
{
    if (!m_dialog)
        return;
    m_dialog->show();
    m_dialog->raise();
}

void CVideoCaptureDialogRunner::Destroy()
{
    delete m_dialog.data();
    m_dialog = nullptr;
}

void CVideoCaptureDialogRunner::Refresh()
{
    if (m_dialog)
        m_dialog->Refresh();
}
