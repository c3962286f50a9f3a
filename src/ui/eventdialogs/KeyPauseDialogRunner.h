#pragma once

// CKeyPauseDialogRunner: the main frame's key wait (orvia::IKeyPauseDialog)
// as the operator sees it: a CDialogWaitForKeyPause over the main window,
// run modally for each wait. Installed at start-up with the windows.

#include "mainframe/ports/KeyPauseDialog.h"

class QWidget;

class CKeyPauseDialogRunner : public orvia::IKeyPauseDialog
{
public:
    explicit CKeyPauseDialogRunner(QWidget* parent) : m_parent(parent) {}

    int32_t WaitForKey() override;

private:
    QWidget* m_parent; // not owned
};
