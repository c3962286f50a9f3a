#pragma once

// CProgressDlg: the small modeless progress window of long operations: a
// text ("Working..."), a bar and "Cancel". The operation calls SetProgress
// as it goes and polls IsCancelled; with message pumping on, each
// SetProgress also handles the thread's pending events, so that the window
// repaints and Cancel works while the operation runs.

#include <QDialog>

class QLabel;
class QProgressBar;

class CProgressDlg : public QDialog
{
public:
    explicit CProgressDlg(QWidget* parent = nullptr);

    // A percentage above 100 counts as 100; a negative one leaves the bar.
    // A null text leaves the text.
    void SetProgress(const QString* text, int percent);
    void SetPumpMessages(bool on) { m_pumpMessages = on; }
    bool IsCancelled() const { return m_cancelled; }

    int Percent() const;
    QString Text() const;

    // Cancel only marks the operation cancelled; the caller closes the window.
    void reject() override;

private:
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    bool m_cancelled = false;
    bool m_pumpMessages = false;
};
