#pragma once

// CMainFrameWarningBoxes: the main frame's warning boxes on the main window
// (orvia::IWarningDialogs): the warning box with "Skip Warnings" run
// modally, the modeless "Message Reading Error" window centred over the
// canvas frame (over the main window when the canvas frame is missing or
// minimised), and the help file opened in the desktop's browser at its page.
// Tests answer the modal box through the runner.

#include "mainframe/ports/WarningDialogs.h"
#include "ui/WarningAllDialog.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class QUrl;
class CRegistryStore;

namespace orvia::ui {

class CMsgWarningDlg;

class CMainFrameWarningBoxes : public IWarningDialogs
{
public:
    using Runner = std::function<int(CWarningAllDialog&)>;
    using CanvasFrame = std::function<QWidget*()>;
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Without a runner the box runs modally (exec); without an opener help
    // opens through QDesktopServices.
    CMainFrameWarningBoxes(QWidget* mainWindow, CRegistryStore& store, CanvasFrame canvasFrame,
                           CWarningAllDialog::SkipHook skipHook, Runner runner = {}, UrlOpener openUrl = {});
    ~CMainFrameWarningBoxes() override;

    int32_t RunWarningBox(const WarningBoxRequest& request) override;
    void ShowMessageReadingError(const QString& text) override;
    void CloseMessageReadingError() override;
    bool ShowHelp(const QString& helpFile, uint32_t topic) override;

    // The message-reading window while it is open (null otherwise).
    CMsgWarningDlg* MessageReadingError() const;
    void SetRunner(Runner runner) { m_runner = std::move(runner); }
    void SetUrlOpener(UrlOpener open) { m_openUrl = std::move(open); }

private:
    QPointer<QWidget> m_mainWindow;
    CRegistryStore& m_store;
    CanvasFrame m_canvasFrame;
    CWarningAllDialog::SkipHook m_skipHook;
    Runner m_runner;
    UrlOpener m_openUrl;
    QPointer<CMsgWarningDlg> m_messageError;
};

} // namespace orvia::ui
