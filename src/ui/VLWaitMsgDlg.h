#pragma once

// CVLWaitMsgDlg: the window shown while a read waits for its external update
// ("Waiting for External Update (R cmd)"), modeless so that the update can
// still arrive. Cancel ends the wait through the callback it is given; "From
// File..." and "From Clipbrd" do nothing. It is the main frame's
// orvia::IExternalWaitPrompt: Open shows it, Close hides it again (the wait
// ended some other way). User-interface thread only.

#include "mainframe/ports/ExternalWaitPrompt.h"

#include <QDialog>

#include <functional>

class QPushButton;

class CVLWaitMsgDlg : public QDialog, public orvia::IExternalWaitPrompt
{
public:
    CVLWaitMsgDlg(std::function<void()> cancel, QWidget* parent = nullptr);

    void Open() override;
    void Close() override;

    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* FromFileButton() const { return m_fromFile; }
    QPushButton* FromClipboardButton() const { return m_fromClipboard; }

private:
    std::function<void()> m_onCancel;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_fromFile = nullptr;
    QPushButton* m_fromClipboard = nullptr;
};
