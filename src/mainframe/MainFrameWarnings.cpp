// CMainFrame: the warning box with "Skip Warnings", the message-reading
// warning, the overwrite question before a store, the rendering-mode
// notice, the help fallback, the import notice and the macro-error line.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/FrameWindow.h"
#include "mainframe/ports/WarningDialogs.h"
#include "output/ports/OutputPluginEvents.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>
#include <QFileInfo>
#include <QLocale>

namespace orvia {

namespace {

constexpr int32_t kWarningResultOk = 1;
constexpr int32_t kMessageWarningStatusKind = 2;
constexpr uint32_t kMacroErrorColour = 0x0000FF; // red, 0x00BBGGRR
// The rendering modes the driver is asked about, and the one that counts as 0.
constexpr int32_t kRenderModeBlended = 0;
constexpr int32_t kRenderModeBlendedAlias = 3;
constexpr int32_t kRenderModeSeparateAlpha = 4;
// The help calls that show the help file's default page.
constexpr uint32_t kHelpDefaultTopics[] = {0, 100, 145};

int32_t WarningRenderMode(int32_t mode)
{
    return mode == kRenderModeBlendedAlias ? kRenderModeBlended : mode;
}

} // namespace

int32_t CMainFrame::ShowWarning(int32_t mode, const QString& text)
{
    if (text.isEmpty() || m_suppressWarnings || !Service<ICanvasView>())
        return 0;
    IWarningDialogs* dialogs = Service<IWarningDialogs>();
    WarningBoxRequest request;
    request.text = text;
    request.type = 0;
    if (mode == kWarningOwnSkipFlag)
        request.skipFlag = &m_skipWarnings;
    const bool skip = request.skipFlag
                          ? *request.skipFlag != 0
                          : m_store.GetProfileInt(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings"), 0) != 0;
    if (skip)
        return 1;
    if (!dialogs)
        return 0;
    return dialogs->RunWarningBox(request) == kWarningResultOk ? 1 : 0;
}

intptr_t CMainFrame::ServeShowWarning(MessageCall& call)
{
    const QString* text = PayloadValue<QString>(call.payload.get());
    return text ? ShowWarning(static_cast<int32_t>(call.wParam), *text) : 0;
}

void CMainFrame::ShowMessageWarning(const QString& text)
{
    IWarningDialogs* dialogs = Service<IWarningDialogs>();
    if (dialogs)
        dialogs->CloseMessageReadingError();
    if (IOutputPluginEvents* events = Service<IOutputPluginEvents>())
        events->FireStatus(kMessageWarningStatusKind, text);
    CLogger::Instance().Log(3, "MessageBox", "%s", text.toUtf8().constData());
    if (!m_suppressWarnings && dialogs)
        dialogs->ShowMessageReadingError(text);
}

QString CMainFrame::ConfirmStorePath()
{
    const QString refused = QStringLiteral("..");
    CTimelineDoc* document = Document();
    if (!document)
        return refused;
    const int32_t number = document->GetMessageNumber();
    const QString path = QStringLiteral("%1/%2.orv").arg(GetMessageDirectory()).arg(number, 8, 10, QLatin1Char('0'));
    const QFileInfo info(path);
    if (m_preferences->Get(PrefInt::ConfirmOnOverwrite) != 0 && info.exists()) {
        PromptRequest request = PromptRequest::FromType(
            QStringLiteral("Overwrite existing file?\n%1\nModified: %2, Size: %3 bytes")
                .arg(path, QLocale::c().toString(info.lastModified(), QStringLiteral("ddd MMM d HH:mm:ss yyyy")))
                .arg(info.size()),
            MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
        request.caption = QStringLiteral("Confirm Overwrite");
        if (orvia::ServiceOrDefault<PromptService>().Prompt(request) != IDYES)
            return refused;
    }
    if (m_preferences->Get(PrefInt::AutoIncrementOnSave) != 0)
        document->SetMessageNumber(number + 1);
    return path;
}

void CMainFrame::CheckRenderModeSupport(int32_t newMode, int32_t oldMode)
{
    newMode = WarningRenderMode(newMode);
    oldMode = WarningRenderMode(oldMode);
    if (newMode == oldMode || (newMode != kRenderModeBlended && newMode != kRenderModeSeparateAlpha))
        return;
    ICanvasView* view = Service<ICanvasView>();
    if (!view)
        return;
    const std::optional<bool> separate = view->HasGLExtension("GL_EXT_blend_func_separate");
    if (!separate)
        return;
    PromptRequest request =
        *separate ? PromptRequest::FromType(QStringLiteral("Your video card may not support this mode in hardware.\n"
                                                           "Output will appear with correct key, but may render slower."),
                                            MB_OK)
                  : PromptRequest::FromType(QStringLiteral("Your video card or OpenGL driver does not support this mode.\n"
                                                           "Output will appear with incorrect key, and may render slower."),
                                            MB_OK | MB_ICONEXCLAMATION);
    request.caption = *separate ? QStringLiteral("Rendering Mode: Check speed") : QStringLiteral("Rendering Mode: Not supported");
    orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

void CMainFrame::WinHelp(uint32_t data, uint32_t command)
{
    const bool defaultPage = std::find(std::begin(kHelpDefaultTopics), std::end(kHelpDefaultTopics), data) !=
                             std::end(kHelpDefaultTopics);
    IWarningDialogs* dialogs = Service<IWarningDialogs>();
    if (QFileInfo::exists(m_helpFile) && dialogs && dialogs->ShowHelp(m_helpFile, defaultPage ? 0 : data))
        return;
    if (!defaultPage) {
        CLogger::Instance().Log(3, "Main", "HTMLHelp: pszHelpFile = '%s', dwData: $%lx, fuCommand: %d.\n",
                                m_helpFile.toUtf8().constData(), static_cast<unsigned long>(data),
                                static_cast<int>(command));
    }
    const QString text =
        !QFileInfo::exists(m_helpFile)
            ? QStringLiteral("Cannot find help file %1").arg(m_helpFile)
            : QStringLiteral("No help page could be shown for this item.\nLook the topic up in the search, index or "
                             "contents of the Orvia help file %1.\nPlug-ins may have their own documentation.")
                  .arg(m_helpFile);
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OK | MB_ICONINFORMATION));
}

int32_t CMainFrame::ShowImportedMessage(const QString& folder, const QString& name)
{
    ShowStatusMessage(QStringLiteral("Imported Varanox! msg - %1\\%2").arg(folder, name));
    return 1;
}

uint32_t CMainFrame::RunMacroText(const QString& text)
{
    IFrameWindow* window = Service<IFrameWindow>();
    if (!window)
        return kNoFrameWindow;
    const auto result = static_cast<uint32_t>(ExecuteMacroStatement(text));
    if (static_cast<int32_t>(result) >= 0)
        return result;
    QString error = result == kMacroAlreadyRunning ? QStringLiteral("Another macro is currently executing.")
                                                   : GetMacroErrorText();
    error.replace(QLatin1String("\r\n"), QLatin1String(" "));
    error.replace(QLatin1Char('\n'), QLatin1Char(' '));
    error.replace(QLatin1Char('\r'), QLatin1Char(' '));
    window->SetStatusText(error, kMacroErrorColour);
    return result;
}

} // namespace orvia
