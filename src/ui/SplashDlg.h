#pragma once

// CSplashDlg: the start-up splash window. It shows the program's name and
// version and a status line with the step start-up is at; it stays on top
// without a frame until start-up closes it. A text sent while the window is
// minimised goes nowhere.

#include <QWidget>

class QLabel;

class CSplashDlg : public QWidget
{
public:
    CSplashDlg();

    // The status line shows the text at once (the start-up steps run
    // without returning to the loop).
    void ShowStatus(const QString& text);
    QString GetStatus() const;

private:
    QLabel* m_status = nullptr;
};
