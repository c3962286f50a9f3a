// COrviaApp's open by name: every way of opening a file by its name (the
// command line, the open dialog, recent files, automation) ends in
// OpenDocumentFileW, which hands the file to the part that owns its kind.
// A message file that is no canvas message goes the main frame's read road.

#include "app/OrviaApp.h"

#include "app/ColladaCanvasHost.h"
#include "app/FileKinds.h"
#include "platform/log/PendingSubsystem.h"
#include "app/ports/FileOpeners.h"
#include "document/CanvasHints.h"
#include "app/RecentHistoryPolicy.h"
#include "document/RecentFileList.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/MainFrame.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/MirrorPage.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <QFile>

#include <string_view>

namespace {

// The message number a file's name carries: its leading digits.
int32_t NumberFromName(const QString& path)
{
    const QString title = CTimelineDoc::GetFileTitle(path, false);
    int64_t number = 0;
    for (const QChar c : title) {
        if (!c.isDigit() || number > 99999999)
            break;
        number = number * 10 + c.digitValue();
    }
    return static_cast<int32_t>(number);
}

// The message path an HTML page mirrors; empty when it mirrors none or
// cannot be read.
QString MirroredMessage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(orvia::kMirrorScanBytes);
    return orvia::MirroredMessagePath(std::string_view(head.constData(), static_cast<std::size_t>(head.size())))
        .value_or(QString());
}

} // namespace

COrviaApp::OpenResult COrviaApp::OpenDocumentFileW(const QString& path, bool quiet)
{
    return OpenFileByType(path, quiet);
}

COrviaApp::OpenResult COrviaApp::OpenFileByType(const QString& path, bool quiet)
{
    const orvia::FileKind kind = orvia::FileKindOf(path);
    CLogger::Instance().Log(3, "Main", "Opening %s as %s", path.toUtf8().constData(), orvia::FileKindName(kind));
    const OpenResult handled = IsUnattendedOpen() ? OpenResult::Handled : OpenResult::Nothing;
    // Messages, keyframe files and node files go into the canvas document,
    // which its Close may have closed.
    const bool intoCanvas = kind == orvia::FileKind::Message || kind == orvia::FileKind::Keyframes ||
                            kind == orvia::FileKind::NodeFile;
    if (intoCanvas && !m_document) {
        CLogger::Instance().Log(7, "Main", "No canvas document is open: %s is not opened", path.toUtf8().constData());
        return OpenResult::Nothing;
    }
    switch (kind) {
    case orvia::FileKind::Message:
        return OpenMessageByName(path, quiet);
    case orvia::FileKind::Keyframes:
        if (!m_document->OpenTimelineFile(path))
            return OpenResult::Nothing;
        return handled;
    case orvia::FileKind::NodeFile:
        if (!m_document->ImportNodeFile(path))
            return OpenResult::Nothing;
        return handled;
    case orvia::FileKind::Html:
        return OpenHtmlPage(path);
    case orvia::FileKind::Unknown:
        return OpenResult::Nothing;
    default:
        return OpenByOwner(kind, path);
    }
}

bool COrviaApp::IsUnattendedOpen() const
{
    const orvia::IMacroEngine* macros = orvia::Service<orvia::IMacroEngine>();
    const orvia::CMainFrame* frame = GetMainFrame();
    return m_inShellCommand || m_automated || (macros && macros->IsMacroExecuting())
        || (frame && frame->IsAutomationOpen());
}

COrviaApp::OpenResult COrviaApp::OpenByOwner(orvia::FileKind kind, const QString& path)
{
    if (kind == orvia::FileKind::ColladaScene)
        return ImportColladaByName(path);
    orvia::IFileOpeners* owners = orvia::Service<orvia::IFileOpeners>();
    if (!owners) {
        orvia::PendingSubsystem(kind == orvia::FileKind::Html ? "HTML browser" : orvia::FileKindName(kind),
                                "OpenFileByType");
        return OpenResult::Nothing;
    }
    // The main frame's kinds need it; scenes are imported into its canvas.
    const bool needsFrame = kind == orvia::FileKind::FbxScene || kind == orvia::FileKind::SafeTitle
        || kind == orvia::FileKind::Profile || kind == orvia::FileKind::Squeezeback;
    if (needsFrame && !m_frameCore)
        return OpenResult::Nothing;
    const orvia::IFileOpeners::Opened opened = owners->Open(kind, path);
    const orvia::IMacroEngine* macros = orvia::Service<orvia::IMacroEngine>();
    const bool startupOrMacro = m_inShellCommand || (macros && macros->IsMacroExecuting());
    switch (kind) {
    case orvia::FileKind::Playlist:
    case orvia::FileKind::ClipControl:
    case orvia::FileKind::Macro:
        return opened.document ? OpenResult::Document : OpenResult::Nothing;
    case orvia::FileKind::FbxScene:
        return opened.done && startupOrMacro ? OpenResult::Handled : OpenResult::Nothing;
    case orvia::FileKind::SafeTitle:
    case orvia::FileKind::Profile:
    case orvia::FileKind::Squeezeback:
        return IsUnattendedOpen() ? OpenResult::Handled : OpenResult::Nothing;
    default:
        // Flash files are dumped beside themselves; a page opens in the
        // browser. Neither gives the opener a document.
        return OpenResult::Nothing;
    }
}

COrviaApp::OpenResult COrviaApp::ImportColladaByName(const QString& path)
{
    if (!m_document)
        return OpenResult::Nothing;
    const bool imported = orvia::ImportColladaScene(path);
    // The canvas shows the imported scene.
    if (imported)
        m_document->UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), nullptr);
    const orvia::IMacroEngine* macros = orvia::Service<orvia::IMacroEngine>();
    const bool startupOrMacro = m_inShellCommand || (macros && macros->IsMacroExecuting());
    return imported && startupOrMacro ? OpenResult::Handled : OpenResult::Nothing;
}

COrviaApp::OpenResult COrviaApp::OpenMessageByName(const QString& path, bool quiet)
{
    if (!m_document) {
        CLogger::Instance().Log(7, "Main", "No canvas document is open: %s is not opened", path.toUtf8().constData());
        return OpenResult::Nothing;
    }
    const bool wasSuppressed = orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed();
    if (quiet)
        orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(true);
    OpenResult result = OpenResult::Nothing;
    if (m_frameCore) {
        // Every message goes the main frame's read road, which knows every
        // kind a message file holds (a canvas message, an empty canvas, a
        // template data message, a macro, default effects ...) and names
        // the document after what it read.
        const int32_t kind = orvia::GetMessageFileKind(path);
        const int32_t read = m_frameCore->OnReadMessagePath(orvia::MessageNumberFromPath(path), path);
        if (read != 0) {
            result = OpenResult::Document;
            // An opened canvas message heads the recent files.
            if (kind == orvia::filekind::kCanvas || kind == orvia::filekind::kTooShort) {
                CRecentFileList& recent = m_document->RecentFiles();
                if (recent.Add(path))
                    recent.WriteList();
            }
        }
    } else if (m_document->OpenMessage(path)) {
        // Without a main frame (tools) the document reads it itself.
        m_document->SetMessageNumber(NumberFromName(path));
        m_document->SetPathNameW(path, true);
        result = OpenResult::Document;
    }
    if (quiet)
        orvia::ServiceOrDefault<orvia::PromptService>().SetSuppressed(wasSuppressed);
    return result;
}

COrviaApp::OpenResult COrviaApp::OpenHtmlPage(const QString& path)
{
    const QString message = MirroredMessage(path);
    if (message.isEmpty())
        return OpenByOwner(orvia::FileKind::Html, path);
    CLogger::Instance().Log(3, "Main", "%s mirrors message %s", path.toUtf8().constData(),
                            message.toUtf8().constData());
    if (OpenMessageByName(message, false) != OpenResult::Document)
        return OpenResult::Nothing;
    // The canvas takes the page's name.
    m_document->SetDisplayName(CTimelineDoc::GetFileTitle(path, false).toLower());
    return OpenResult::Document;
}

void COrviaApp::OnFileOpen()
{
    const QString path = m_docManager.PromptOpenFileName(QStringLiteral("Open"));
    if (!path.isEmpty())
        OpenDocumentFileW(path, false);
}

void COrviaApp::LoadStdProfileSettings(int maxRecentFiles)
{
    if (!m_document)
        return;
    CRecentFileList& recent = m_document->RecentFiles();
    recent.SetSize(maxRecentFiles);
    recent.SetKept(!orvia::RecentHistoryPolicy::IsHistoryForbidden());
    recent.ReadList();
}

bool COrviaApp::OnOpenRecentFile(uint32_t command)
{
    if (!m_document)
        return true;
    CRecentFileList& recent = m_document->RecentFiles();
    const int index = static_cast<int>(command - orvia::cmd::ID_FILE_MRU_FIRST);
    const QString path = recent.At(index);
    if (path.isEmpty()) {
        CLogger::Instance().Log(7, "Main", "Recent file %d is not in the list", index + 1);
        return true;
    }
    // A file that no longer opens leaves the list.
    if (OpenDocumentFileW(path, false) == OpenResult::Nothing && recent.At(index) == path) {
        recent.Remove(index);
        recent.WriteList();
    }
    return true;
}
