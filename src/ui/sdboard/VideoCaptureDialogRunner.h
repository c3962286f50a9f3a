#pragma once

// CVideoCaptureDialogRunner: the outputs' video capture tool window as the
// frame-buffer manager opens it (orvia::IVideoCaptureDialog): one
// CDialogVideoCapture owned by the main window, made on first use and
// placed where the main window keeps it ("LE Video Capture"), then shown;
// destroyed with the manager that opened it. Installed at start-up with the
// windows.

#include "output/ports/VideoCaptureDialog.h"
#include "ui/sdboard/DialogVideoCapture.h"

#include <QPointer>

class CVideoCaptureDialogRunner : public orvia::IVideoCaptureDialog
{
public:
    CVideoCaptureDialogRunner(QWidget* owner, CDialogVideoCapture::ManagerSource managers);
    ~CVideoCaptureDialogRunner() override;

    bool Prepare() override;
    void Show() override;
    void Destroy() override;
    void Refresh() override;

    // The dialog, or null before the first Prepare.
    CDialogVideoCapture* Dialog() const { return m_dialog.data(); }

private:
    QWidget* m_owner; // not owned
    CDialogVideoCapture::ManagerSource m_managers;
    // A child of the main window: gone with it when the window goes first.
    QPointer<CDialogVideoCapture> m_dialog;
};
