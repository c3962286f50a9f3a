#pragma once

// CDialogWaitForKeyPause: the modal "Animation Is Paused" dialog that holds
// a running sequence until the operator presses Enter (or its one button,
// "Press Enter Key to Resume": accepted) or Escape (or closes it:
// rejected). It keeps nothing; each wait makes one.

#include <QDialog>

class QPushButton;

class CDialogWaitForKeyPause : public QDialog
{
public:
    explicit CDialogWaitForKeyPause(QWidget* parent = nullptr);

    QPushButton* ResumeButton() const { return m_resume; }

private:
    QPushButton* m_resume = nullptr;
};
