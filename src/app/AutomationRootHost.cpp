#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "app/RemoteControlHost.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "scene/graph/SceneGraph.h"
#include "mainframe/MainFrame.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptRequest.h"
#include "remote/VLCmdProcess.h"
#include "ui/MainFrameWnd.h"
#include "ui/MessageNumberField.h"
#include "ui/dialogs/FileDialogMemory.h"
#include "ui/dialogs/MyFileDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>

namespace orvia {

namespace {

// The main frame's reads answer within this; a read that takes longer is
// still running when the member returns.
constexpr uint32_t kReadSendTimeoutMs = 60000;
constexpr uintptr_t kPreviousMessageBit = 0x80000000u;

// The main frame's automation-open flag (1) and open-as option for the
// length of one open or read an automation client asked for; both 0 again
// afterwards, also when the open throws. No main frame: nothing is set.
class AutomationOpenScope
{
public:
    AutomationOpenScope(CMainFrame* frame, bool openAs)
        : m_frame(frame)
    {
        if (m_frame) {
            m_frame->SetAutomationOpen(1);
            m_frame->SetOpenAsOption(openAs ? 1 : 0);
        }
    }
    ~AutomationOpenScope()
    {
        if (m_frame) {
            m_frame->SetAutomationOpen(0);
            m_frame->SetOpenAsOption(0);
        }
    }
    AutomationOpenScope(const AutomationOpenScope&) = delete;
    AutomationOpenScope& operator=(const AutomationOpenScope&) = delete;

private:
    CMainFrame* m_frame;
};

} // namespace

CPreferences* CAutomationRootHost::MainWindowPreferences()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? &frame->Preferences() : nullptr;
}

void CAutomationRootHost::SetStatusText(const QString& text)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->ShowStatusText(text);
}

void CAutomationRootHost::ToggleLogging()
{
    m_app.ToggleLogging();
}

void CAutomationRootHost::ShutdownRequested()
{
    m_app.OnServerShutdown();
}

void CAutomationRootHost::LastObjectReleased()
{
    m_app.OnLastAutomationObjectReleased();
}

bool CAutomationRootHost::IsModalSuppressorOn() const
{
    return COrviaApp::IsModalSuppressorOn();
}

void CAutomationRootHost::EnableModalSuppressor(bool on)
{
    m_app.EnableModalSuppressor(on);
}

bool CAutomationRootHost::FlexibleTemplates() const
{
    RemoteControlHost* remote = m_app.GetRemoteControl();
    return remote ? remote->Processor().FlexibleTemplates() : true;
}

void CAutomationRootHost::SetFlexibleTemplates(bool on)
{
    if (RemoteControlHost* remote = m_app.GetRemoteControl())
        remote->Processor().SetFlexibleTemplates(on);
}

bool CAutomationRootHost::EmbeddedCommands() const
{
    RemoteControlHost* remote = m_app.GetRemoteControl();
    return remote && remote->Processor().EmbeddedCommands();
}

void CAutomationRootHost::SetEmbeddedCommands(bool on)
{
    if (RemoteControlHost* remote = m_app.GetRemoteControl())
        remote->Processor().SetEmbeddedCommands(on);
}

void CAutomationRootHost::SetTouchLiftoff(bool liftOff)
{
    m_app.SetTouchLiftoff(liftOff);
}

bool CAutomationRootHost::HasCanvasDocument() const
{
    return m_app.GetTimelineDoc() != nullptr;
}

bool CAutomationRootHost::IsAlphanumericMessaging() const
{
    const CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->IsNamedMessageMode();
}

void CAutomationRootHost::SetMessageNumber(int32_t number)
{
    if (CTimelineDoc* document = m_app.GetTimelineDoc())
        document->SetMessageNumber(number);
}

void CAutomationRootHost::SetMessageDescription(const QString& text)
{
    if (CTimelineDoc* document = m_app.GetTimelineDoc())
        document->SetMessageDescription(text);
}

bool CAutomationRootHost::ReadCurrentMessage(bool openAs)
{
    CMainFrame* frame = m_app.GetMainFrame();
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!frame || !document)
        return false;
    // Under named messages the description chose the message: the number
    // then stays 0 and the main frame asks the message-number bar.
    const int32_t number = IsAlphanumericMessaging() ? 0 : document->GetMessageNumber();
    const AutomationOpenScope automationOpen(frame, openAs);
    // The open-as option of a read appends, as "Orvia.Read ,true" records an
    // appending read: the message's scenes join the canvas's. Without it the
    // read decides as the operator's does.
    if (openAs)
        frame->RequestAppendRead(true);
    const bool read = SendMessage(frame->Receiver(), msg::UWM_READ_MESSAGE, static_cast<uintptr_t>(number), 0,
                                  nullptr, kReadSendTimeoutMs);
    if (openAs)
        frame->WithdrawAppendRead();
    return read;
}

void CAutomationRootHost::ReadNextMessage(bool previous)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        SendMessage(frame->Receiver(), msg::UWM_READ_NEXT, previous ? kPreviousMessageBit : 0, 0, nullptr,
                    kReadSendTimeoutMs);
}

void CAutomationRootHost::NameCanvas(const QString& name)
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return;
    document->SetWidePathName(name);
    // The path name only when the name has no character beyond the narrow
    // code page (the narrow name must not lose any).
    for (const QChar c : name) {
        if (c.unicode() > 0xFF)
            return;
    }
    document->SetPathNameW(name, true);
}

bool CAutomationRootHost::ActiveCanvasFrameRate(float* rate) const
{
    const CMfcglView* view = m_app.GetCanvasView();
    if (!view)
        return false;
    *rate = static_cast<float>(view->GetFrameRate());
    return true;
}

bool CAutomationRootHost::CanvasHasCurrentScene() const
{
    const CMfcglView* view = m_app.GetCanvasView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    return document && document->GetCurrentScene();
}

bool CAutomationRootHost::SetActiveCanvasFrameRate(double rate)
{
    CMfcglView* view = m_app.GetCanvasView();
    if (!view)
        return false;
    view->SetViewFrameRate(rate);
    return true;
}

void CAutomationRootHost::SetAlphanumericMessaging(bool on)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->SetAlphanumericMessaging(on ? 1 : 0);
}

bool CAutomationRootHost::MainFrameFramesPerSecond(float* rate) const
{
    const CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return false;
    *rate = frame->GetFramesPerSecond();
    return true;
}

void CAutomationRootHost::SetMainFrameFramesPerSecond(float rate)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->SetFramesPerSecond(rate);
}

bool CAutomationRootHost::ConfigureHardware(int32_t* result)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return false;
    *result = frame->ConfigureHardware(0);
    return true;
}

bool CAutomationRootHost::SafeTitle(std::array<float, 4>* area) const
{
    const CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return false;
    const CMainFrame::SafeTitleArea safe = frame->GetSafeTitleArea();
    *area = {safe.left, safe.top, safe.width, safe.height};
    return true;
}

void CAutomationRootHost::SetSafeTitle(const std::array<float, 4>& area)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return;
    frame->SetSafeTitleArea(CMainFrame::SafeTitleArea{area[0], area[1], area[2], area[3]});
    if (CMfcglView* view = m_app.GetCanvasView())
        view->update();
}

void CAutomationRootHost::SetPixelAspect(double aspect)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->SetPixelAspectValue(aspect);
}

bool CAutomationRootHost::IsOverstrike() const
{
    const CMainFrameWnd* window = m_app.GetMainWindow();
    return window && !window->IsInsertMode();
}

void CAutomationRootHost::ToggleOverstrike()
{
    if (CMainFrameWnd* window = m_app.GetMainWindow())
        window->OnOverstrike();
}

bool CAutomationRootHost::IsModalDialogOpen() const
{
    // Only a widget application has dialogs (headless runs have none).
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

void CAutomationRootHost::SetMessageCounterTextColour(int32_t colour)
{
    if (!m_app.GetMainWindow())
        return;
    if (CMessageNumberField* field = m_app.GetMessageNumberField())
        field->SetTextColour(static_cast<uint32_t>(colour));
}

bool CAutomationRootHost::OpenFile(const QString& path, bool openAs)
{
    const AutomationOpenScope automationOpen(m_app.GetMainFrame(), openAs);
    return m_app.OpenFileByType(path, true) != COrviaApp::OpenResult::Nothing;
}

void CAutomationRootHost::PromptAndOpenFile()
{
    m_app.OnFileOpen();
}

QString CAutomationRootHost::ChooseFile(const automation::FileChoice& choice)
{
    // Only a widget application shows dialogs (a headless run answers none),
    // and no second file dialog opens over one that is up.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    if (const ui::CFileDialogMemory* memory = Service<ui::CFileDialogMemory>(); memory && memory->IsDialogOpen())
        return {};
    CMyFileDialog dialog(true, QString(), QString(), 0, QString(), nullptr);
    dialog.SetFileKind(CMyFileDialog::kKindOpen, true);
    if (!choice.pattern.isEmpty())
        dialog.SetFilter(choice.filterText + u'|' + choice.pattern + u'|', 1);
    dialog.setWindowTitle(choice.title);
    if (!choice.folder.isEmpty())
        dialog.setDirectory(choice.folder);
    return dialog.DoModal() == IDOK ? dialog.GetSelectedPath() : QString();
}

bool CAutomationRootHost::CloseChildWindow(const QString& caption)
{
    CMainFrameWnd* window = m_app.GetMainWindow();
    QMdiArea* area = window ? window->findChild<QMdiArea*>() : nullptr;
    if (!area)
        return false;
    for (QWidget* child : area->findChildren<QWidget*>()) {
        if (child->windowTitle().compare(caption, Qt::CaseInsensitive) == 0) {
            child->close();
            return true;
        }
    }
    return false;
}

QString CAutomationRootHost::VersionPrefix() const
{
    return m_app.IsAutomated() ? QStringLiteral("Server ") : QString();
}

bool CAutomationRootHost::IsServerMode() const
{
    return m_app.IsAutomated();
}

bool CAutomationRootHost::MainFrameExists() const
{
    return m_app.GetMainFrame() != nullptr;
}

bool CAutomationRootHost::HasActiveCanvasView() const
{
    return m_app.GetMainFrame() != nullptr && m_app.GetCanvasView() != nullptr;
}

QString CAutomationRootHost::EmbeddedMacroOnAir() const
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    CSceneGraph* scene = document ? document->GetMacroSceneEntry() : nullptr;
    QString macro;
    if (!scene || !scene->GetReadMacro(&macro, false))
        return {};
    return macro;
}

bool CAutomationRootHost::DeferMacro(const QString& macro)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    COrviaApp* app = &m_app;
    // Runs from the main loop once the macro that runs now has given it back.
    return QMetaObject::invokeMethod(
        application,
        [app, macro] {
            const int32_t result = orvia::ExecuteMacroStatement(macro);
            if (result >= 0)
                return;
            QString text = result == orvia::IMacroEngine::kMacroExecuting
                               ? QStringLiteral("Another macro is currently executing.")
                               : orvia::GetMacroErrorText();
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
            app->DoMessageBox(text, orvia::MB_OK, 0);
        },
        Qt::QueuedConnection);
}

void CAutomationRootHost::SwitchToAdvancedMode()
{
    if (CMainFrameWnd* window = m_app.GetMainWindow()) {
        window->showNormal();
        window->activateWindow();
    }
    m_advancedMode = true;
    if (CMfcglView* view = m_app.GetCanvasView())
        view->setFocus();
}

void CAutomationRootHost::RedrawActiveCanvas()
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->DrawNow();
}

void CAutomationRootHost::WatchClientWindow(uint64_t window)
{
    m_app.SetAutomatedClientHwnd(window);
}

bool CAutomationRootHost::WatchClientProcess(int32_t pid)
{
    return m_app.SetAutomatedClientProcess(pid);
}

void CAutomationRootHost::BringToFront()
{
    CMainFrameWnd* window = m_app.GetMainWindow();
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
    if (CMfcglView* view = m_app.GetCanvasView())
        view->setFocus();
}

void CAutomationRootHost::AnnounceFontChange()
{
    if (CMainFrameWnd* window = m_app.GetMainWindow())
        window->OnFontChange();
}

bool CAutomationRootHost::WriteHeapReport()
{
    const std::string name = m_app.ReportProcessHeaps();
    return !name.empty() && QFileInfo::exists(QString::fromStdString(name));
}

bool CAutomationRootHost::WriteHandleReport()
{
    const std::string name = m_app.ReportProcessHandles();
    return !name.empty() && QFileInfo::exists(QString::fromStdString(name));
}

} // namespace orvia
