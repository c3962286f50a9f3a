// CMainFrame's open by kind: where every read ends. The file is found, its
// kind taken from its first bytes, the read recorded for the macro
// recorder, the file handed to the reader of its kind, a failure reported
// (status pane, error window, extended event 5), and afterwards the
// document's message number set, an automatic play started and the view
// redrawn. A canvas message is read into the canvas of the current frame
// buffer; what is on air stays on air whatever the read gives.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "document/CanvasHints.h"
#include "document/ports/InputState.h"
#include "document/ports/MacroEngine.h"
#include "document/ports/MessageNumberBar.h"
#include "mainframe/MessageFileKind.h"
#include "mainframe/ports/BrowserFrame.h"
#include "mainframe/ports/RemoteControl.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/ControlPanel.h"
#include "mainframe/ports/MessageKindReader.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "mainframe/ports/OutputControl.h"
#include "mainframe/ports/PlaylistWindow.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCanvasView.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/messaging/LongLoadTurns.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>

namespace orvia {

namespace {

constexpr int32_t kMacroBusy = static_cast<int32_t>(0xA001F20Eu);

int32_t ReadOtherKind(int32_t kind, const QString& path)
{
    if (IMessageKindReader* reader = Service<IMessageKindReader>())
        return reader->ReadFile(kind, path);
    CLogger::Instance().Log(3, "Main", "No reader for file type 0x%X: %s", static_cast<uint32_t>(kind),
                            path.toUtf8().constData());
    return -1;
}

// One message load of the main frame: counted, so that the main frame
// refuses what arrives in its middle, and with the loop turning between
// its nodes.
class MessageLoad
{
public:
    explicit MessageLoad(std::atomic<int32_t>& loads) : m_loads(loads), m_turnsBefore(LongLoadScope::TurnCount())
    {
        ++m_loads;
    }
    ~MessageLoad()
    {
        --m_loads;
        if (const uint64_t turns = LongLoadScope::TurnCount() - m_turnsBefore; turns > 0)
            CLogger::Instance().Log(1, "Main", "The loop turned %llu times during the message load",
                                    static_cast<unsigned long long>(turns));
    }
    MessageLoad(const MessageLoad&) = delete;
    MessageLoad& operator=(const MessageLoad&) = delete;

private:
    std::atomic<int32_t>& m_loads;
    const uint64_t m_turnsBefore;
    LongLoadScope m_turns;
};

} // namespace

// The failure text of a file that could not be opened or is too short.
QString CMainFrame::UnreadableText(int error, int32_t mode, const QString& path)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return mode == kPlainRead ? QStringLiteral("Message %1 does not exist").arg(path) : QString();
    case EACCES:
    case EPERM:
        return QStringLiteral("Cannot access message %1").arg(path);
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ESTALE:
        return QStringLiteral("Cannot access network path for %1").arg(path);
    default:
        return QStringLiteral("Message %1 does not read correctly").arg(path);
    }
}

// A name without a folder is joined to the message folder (".orv" added when
// it has no extension); a stored or local path is mapped to this machine.
QString CMainFrame::MessagePathFor(const QString& path) const
{
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char('/')))
        return QString::fromStdString(orvia::ServiceOrDefault<PathService>().Resolve(path));
    QString folder = const_cast<CMainFrame*>(this)->GetMessageDirectory();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    QString full = folder + path;
    if (!path.contains(QLatin1Char('.')))
        full += QStringLiteral(".orv");
    return full;
}

bool CMainFrame::ResolveOpenPath(QString& path, int32_t& number, QString& fullPath, bool& numberInvalid)
{
    CTimelineDoc* document = Document();
    if (!document)
        return false;
    if (!path.isEmpty()) {
        fullPath = MessagePathFor(path);
        number = MessageNumberFromPath(path);
        if (number < 0)
            numberInvalid = true;
        return true;
    }
    const bool literalNumber = (m_inSentMessage && !IsMacroExecuting()) || number > 0;
    if (!literalNumber && IsNamedMessageMode()) {
        // Messages are named: the message-number bar names the one to read.
        if (const IMessageNumberBar* bar = Service<IMessageNumberBar>()) {
            fullPath = bar->GetMessagePath();
            number = MessageNumberFromPath(fullPath);
            if (number < 0)
                numberInvalid = true;
            return !fullPath.isEmpty();
        }
    }
    if (!literalNumber) {
        // The document's number is the read cursor.
        number = document->GetMessageNumber();
    }
    fullPath = document->GetMessageFilePath(number, QStringLiteral(".orv"));
    return true;
}

bool CMainFrame::IsBusyForRead(CFrameBuffer* buffer, int32_t kind, bool hasOverlay)
{
    if (!buffer || hasOverlay)
        return false;
    if (IOutputControl::IsPlayingKind(Output().GetOutputKind(*buffer)) && Output().IsBoardPlaying(*buffer))
        return kind != filekind::kMacro;
    // A template data message only fills the fields of its description: it
    // waits only while the play thread is at work on a play, not while a
    // play is merely pending or held.
    if (kind == filekind::kTemplateData || kind == filekind::kTemplateData2)
        return buffer->IsOutputPlayThreadBusy();
    return buffer->IsPlaying();
}

void CMainFrame::RecordReadLine(const QString& path, const QString& fullPath, int32_t number, bool numberInvalid,
                                int32_t mode, bool append)
{
    CTimelineDoc* document = Document();
    // The open of the current message: no path and the document's own number.
    const bool current = path.isEmpty() && !numberInvalid && document && number == document->GetMessageNumber();
    if (!current) {
        RecordMacroLine(QStringLiteral("Orvia.Open \"%1\"\r\n").arg(fullPath));
        if (document)
            document->ClearMessageNumberTyped();
        return;
    }
    // The number goes into the script only when the operator changed it;
    // a read of the number the document shows replays without it.
    if (document->WasMessageNumberTyped())
        RecordMacroLine(QStringLiteral("Orvia.Message %1\r\n").arg(number));
    document->ClearMessageNumberTyped();
    if (mode == kReadPreviousMode)
        RecordMacroLine(QStringLiteral("Orvia.ReadPrev\r\n"));
    else if (mode == kReadNextMode)
        RecordMacroLine(QStringLiteral("Orvia.ReadNext\r\n"));
    else if (append)
        RecordMacroLine(QStringLiteral("Orvia.Read ,true\r\n"));
    else
        RecordMacroLine(QStringLiteral("Orvia.Read\r\n"));
}

void CMainFrame::ReportOpenFailure(const QString& text)
{
    ShowStatusMessage(text);
    FireEventEx(kEventOpenFailed, CurrentFrameBufferNumber());
    ShowErrorMessage(text);
}

int32_t CMainFrame::OpenMessageFile(QString& path, int32_t& number, int32_t mode)
{
    CloseErrorMessage();
    CFrameBuffer* buffer = CurrentFrameBuffer();
    const bool hasOverlay = buffer && Output().HasOverlay(*buffer);
    bool append = false;
    bool autoAdvance = true;
    DecideAppend(buffer, hasOverlay, &append, &autoAdvance);
    IPlaylistWindow* playlist = Service<IPlaylistWindow>();
    if (playlist && buffer)
        playlist->ClearTakeStatus(buffer->GetNumber());
    m_readMarker = 0;
    m_templateDataName.clear();
    m_baseMessagePath.clear();
    m_templateDescriptionName.clear();
    // The fields of the message read before are not this read's.
    m_templateFields.clear();
    InvalidateCurrentFB(false);
    bool numberInvalid = number == -1;

    QString fullPath;
    if (!ResolveOpenPath(path, number, fullPath, numberInvalid))
        return 0;
    int fileError = 0;
    const int32_t kind = GetMessageFileKind(fullPath, &fileError);
    CLogger::Instance().Log(1, "Main", "Opening \"%s\", file type 0x%X", fullPath.toUtf8().constData(),
                            static_cast<uint32_t>(kind));
    if (IsBusyForRead(buffer, kind, hasOverlay))
        return 0;
    RecordReadLine(path, fullPath, number, numberInvalid, mode, append);

    QString error;
    bool macro = false;
    int32_t read = 0;
    {
        MessageLoad load(m_messageLoads);
        read = DispatchByKind(kind, fileError, fullPath, !path.isEmpty(), number, mode, append, &error, &macro);
    }
    if (!error.isEmpty()) {
        ReportOpenFailure(error);
        return 0;
    }
    if (read == 0)
        return 0;
    // The buffer keeps the kind it last read (a template data message's
    // single kind whichever of its forms it was).
    if (CFrameBuffer* current = CurrentFrameBuffer()) {
        const bool templateData = kind == filekind::kTemplateData || kind == filekind::kTemplateData2;
        current->SetLastReadKind(static_cast<uint32_t>(templateData ? filekind::kTemplateData : kind));
    }
    FinishRead(fullPath, number, numberInvalid, mode, macro, autoAdvance);
    return 1;
}

void CMainFrame::DecideAppend(CFrameBuffer* buffer, bool hasOverlay, bool* append, bool* autoAdvance)
{
    *autoAdvance = m_preferences->IsOn(PrefInt::AutoIncrementOnSave);
    if (m_pending.exchange(0) != 0) {
        *append = m_pendingAppend.exchange(0) != 0;
        if (m_automated)
            *autoAdvance = false;
        return;
    }
    const IInputState* input = Service<IInputState>();
    *append = input && input->ShiftDown();
    if (*append || !hasOverlay || !buffer)
        return;
    const CSceneManager* canvas = buffer->GetCanvasSceneManager();
    if (canvas && canvas->IsAddSceneMode()) {
        *append = true;
        *autoAdvance = false;
    }
}

int32_t CMainFrame::DispatchByKind(int32_t kind, int fileError, const QString& fullPath, bool pathGiven,
                                   int32_t number, int32_t mode, bool append, QString* error, bool* macro)
{
    switch (kind) {
    case filekind::kCanvas: {
        if (mode != kPlainRead && View().IsLive())
            m_nextPlay.store(1);
        QString path = fullPath;
        return StartMessageRead(path, number, false, append);
    }
    case filekind::kTooShort:
        // An empty message file is an empty canvas: the document reads it so.
        if (QFileInfo(fullPath).size() == 0) {
            QString path = fullPath;
            return StartMessageRead(path, number, false, append);
        }
        *error = UnreadableText(fileError, mode, fullPath);
        return 0;
    case filekind::kMissing:
        *error = UnreadableText(fileError, mode, fullPath);
        return 0;
    case filekind::kMacro:
        *macro = true;
        return ReadMacroFile(fullPath);
    case filekind::kTemplateData:
    case filekind::kTemplateData2: {
        const IRemoteControl* remote = Service<IRemoteControl>();
        const bool flexible = !remote || remote->FlexibleTemplates();
        CLogger::Instance().Log(1, "Automation", "Opening Template Data Message \"%s\" (FlexibleTemplates=%d)",
                                fullPath.toUtf8().constData(), flexible ? 1 : 0);
        if (flexible)
            return ReadTemplateDataMessage(fullPath, number, append, error);
        return ReadByTemplateDescription(fullPath, pathGiven, mode, append, error);
    }
    case filekind::kClockTimer:
        if (ReadOtherKind(kind, fullPath) != 0) {
            *error = QStringLiteral("Message %1 does not read correctly").arg(fullPath);
            return 0;
        }
        // The clocks and timers read joined the canvas: every view shows them.
        if (CTimelineDoc* document = Document())
            document->UpdateAllViews(nullptr, hint::kRefresh, document->GetCurrentScene());
        return 1;
    case filekind::kDefaultEffects: {
        CTimelineDoc* document = Document();
        if (!document || !document->LoadDefaultEffects(fullPath))
            return 0;
        SetStatusText(QStringLiteral("Updated Default Effects"), 0xC000);
        return 1;
    }
    case filekind::kSceneManager: {
        CFrameBuffer* buffer = CurrentFrameBuffer();
        CSceneManager* manager = buffer ? buffer->GetCanvasSceneManager() : nullptr;
        if (!manager) {
            *error = QStringLiteral("Cannot read message %1.SceneManager Access Failed.").arg(fullPath);
            return 0;
        }
        if (manager->LoadSceneList(fullPath) != 0) {
            *error = QStringLiteral("Cannot read message %1.").arg(fullPath);
            return 0;
        }
        return 1;
    }
    case filekind::kPlugin: {
        const int32_t result = ReadPluginMessage(fullPath);
        if (result == 0)
            return 1;
        *error = QStringLiteral("Cannot read message %1.").arg(fullPath);
        if (result == IMainFramePlugins::kMessageNotRead)
            *error += QStringLiteral("  Invalid file format.");
        else if (result == IMainFramePlugins::kNoPluginForMessage)
            *error += QStringLiteral("  Plugin not registered.");
        return 0;
    }
    case filekind::kSqueezeback:
        if (ReadOtherKind(kind, fullPath) != 0) {
            *error = QStringLiteral("ZarnLE Squeezeback file %1 does not read correctly").arg(fullPath);
            return 0;
        }
        SetStatusText(QStringLiteral("ZarnLe Squeezeback File Loaded"), 0);
        return 1;
    case filekind::kCompound:
        // A pop-on file of a 2D text window: without its reader the read
        // fails and says so.
        if (ReadOtherKind(kind, fullPath) != 0) {
            *error = QStringLiteral("Message %1 does not read correctly").arg(fullPath);
            return 0;
        }
        return 1;
    case filekind::kVideoIo:
        *error = QStringLiteral("Video I/O files are not supported in this version of Orvia");
        return 0;
    case filekind::kMultiEffect:
        *error = QStringLiteral("MultiFX files are not supported in this version of Orvia");
        return 0;
    case filekind::kZarnLeEffects:
        *error = QStringLiteral("ZarnLE Fx files are not supported in this version of Orvia.");
        return 0;
    default:
        *error = QStringLiteral("Message %1 - Unknown file type").arg(fullPath);
        return 0;
    }
}

int32_t CMainFrame::ReadMacroFile(const QString& fullPath)
{
    const int32_t result = ReadOtherKind(filekind::kMacro, fullPath);
    if (result >= 0 || (result & 0xFFFF) == 0xF104) {
        SetStatusText(QStringLiteral("Read and loaded macros from  file"), 0);
        return 1;
    }
    if (result == kMacroBusy) {
        // Cancel ends the macro that runs; OK lets it go on. The file is not read either way.
        const int32_t answer = orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
            QStringLiteral("Cannot read a macro while another is executing.\n\nContinue macro execution?"),
            MB_OKCANCEL));
        if (answer == IDCANCEL) {
            if (IMacroEngine* engine = Service<IMacroEngine>())
                engine->StopExecutingMacro();
        }
        return 0;
    }
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
        QStringLiteral("Macro error 0x%1\nFile: %2\n%3")
            .arg(static_cast<uint32_t>(result), 8, 16, QLatin1Char('0'))
            .arg(fullPath, GetMacroErrorText()),
        MB_OK | MB_ICONERROR | MB_TOPMOST));
    return 0;
}

void CMainFrame::FinishRead(const QString& fullPath, int32_t& number, bool numberInvalid, int32_t mode, bool macro,
                            bool autoAdvance)
{
    if (!numberInvalid) {
        if (IRemoteControl* remote = Service<IRemoteControl>())
            remote->NoteMessageLoaded(number);
    }
    CTimelineDoc* document = Document();
    IMessageNumberBar* bar = Service<IMessageNumberBar>();
    if (document && IsNamedMessageMode() && bar) {
        // The bar steps to the file the next read takes.
        document->SetMessageDescription(
            CTimelineDoc::GetFileTitle(m_templateDataName.isEmpty() ? fullPath : m_templateDataName, true));
        if (mode == kReadPreviousMode)
            bar->PreviousFile(1);
        else if (mode == kReadNextMode || autoAdvance)
            bar->NextFile(1);
    } else if (document && !IsNamedMessageMode() && !numberInvalid) {
        if (mode == kReadPreviousMode)
            number = StepNumber(number, true);
        else if (mode == kReadNextMode)
            number = StepNumber(number, false);
        else if (m_preferences->IsOn(PrefInt::AutoIncrementOnSave))
            number = StepNumber(number, false);
        document->SetMessageNumber(number);
    }
    if (macro)
        return;
    CFrameBuffer* buffer = CurrentFrameBuffer();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (m_preferences->IsOn(PrefInt::AutoPlayOnRead) && scene && !scene->IsStatic(false)) {
        CLogger::Instance().Log(1, "Automation", "FB%d AutoPlay (%s)", buffer ? buffer->GetNumber() : 0,
                                fullPath.toUtf8().constData());
        m_autoPlay = true;
        View().StartPlay();
        m_autoPlay = false;
    } else if (View().IsLive() || !m_templateDataName.isEmpty()) {
        View().DrawNow();
    }
    m_readMarker = 0;
    IPlaylistWindow* playlist = Service<IPlaylistWindow>();
    if (playlist && playlist->HasPreviewFlags() && buffer && document) {
        // The playlist previews what it reads: the manager checks the
        // message can go to the buffer's preview output (it reports why not).
        if (IFrameBufferManager* manager = document->GetFrameBufferMgr())
            manager->CanPreviewMessage(*buffer);
    }
    // A playlist executing a line keeps the focus where the operator has it.
    if (!playlist || !playlist->IsExecutingLine())
        View().TakeFocus();
}

void CMainFrame::FinishMessageDataRead(const QString& name)
{
    m_templateDataName.clear();
    m_baseMessagePath.clear();
    CTimelineDoc* document = Document();
    int32_t number = document ? document->GetMessageNumber() : 0;
    FinishRead(name, number, true, kPlainRead, false, false);
}

void CMainFrame::InvalidateCurrentFB(bool live)
{
    m_outputFlag = live;
    if (IControlPanel* panel = Service<IControlPanel>())
        panel->SetModeFlag(live);
    CFrameBuffer* buffer = CurrentFrameBuffer();
    if (buffer)
        buffer->SetMainOutputFlag(live);
    if (IOutputCanvasView* view = buffer ? buffer->GetCanvasView() : nullptr)
        view->Invalidate();
}

// ---- the canvas read ----

int32_t CMainFrame::StartMessageRead(QString& path, int32_t number, bool postReadOnly, bool append)
{
    (void)number;
    CLogger::Instance().Log(1, "Main", "Start Read of Orvia Message %s", path.toUtf8().constData());
    if (append)
        CLogger::Instance().Log(3, "Main", "APPENDING to scene tree. Existing scenes in the canvas will not be discarded");
    ICanvasView& view = View();
    const bool wasLive = view.IsLive();
    view.SetLive(false);
    view.ClearPendingText();
    CTimelineDoc* document = Document();
    CFrameBuffer* buffer = CurrentFrameBuffer();
    CSceneManager* canvas = buffer ? buffer->GetCanvasSceneManager() : nullptr;
    if (!document || !canvas) {
        view.SetLive(wasLive);
        return 0;
    }
    if (!postReadOnly && Output().HasOverlay(*buffer)) {
        // A buffer with an output beside its canvas: its views let go of the
        // canvas message before the read replaces or joins it.
        const CPlayItem* shown = canvas->GetCurrentItem();
        CSceneGraph* shownScene = shown ? shown->GetScene() : nullptr;
        document->UpdateAllViews(nullptr, hint::kUpdatesSuspended, shownScene);
        document->UpdateAllViews(nullptr, hint::kSceneChanged, shownScene);
    }
    // The canvas item read into: a new one when appending, while a scene
    // list loads (each of its messages stays beside the others) or when the
    // canvas holds none (the last one went to air).
    if (!postReadOnly && (append || canvas->IsSceneListLoading() || !canvas->GetCurrentItem()))
        buffer->AddSceneToPlayMap(true, 0, true);
    CPlayItem* item = canvas->GetCurrentItem();
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    m_browserNoticeSuppressed = true;
    // The scene read into leaves the views until the read announces it again.
    document->UpdateAllViews(nullptr, hint::Pack(hint::kUpdatesSuspended, 1), scene);
    int32_t result = 0;
    if (scene && (postReadOnly || document->OpenMessage(path, scene))) {
        result = 1;
        if (UpdateAfterRead(path, document, true) == 0) {
            const QString warning = QStringLiteral("Message %1 Does Not Read Correctly.").arg(path);
            ShowStatusMessage(warning);
            // The operator sees it in the message-reading window too.
            ShowMessageWarning(warning);
            view.SetLive(wasLive);
        }
        FireEventEx(kEventRead, buffer->GetNumber());
        item->SetFilePath(path);
        // The missing-image report names the scene read last.
        orvia::ServiceOrDefault<CTextureManager>().NoteSceneRead(scene->GetMessageName());
    } else {
        // The document has reported why and kept the canvas as it was.
        m_browserNoticeSuppressed = false;
        path = QStringLiteral("Untitled");
    }
    // The effects chosen on the read-effects bar go with every read.
    if (!m_readEffectsPath.isEmpty())
        document->LoadDefaultEffects(m_readEffectsPath);
    view.SetLive(wasLive);
    const IPlaylistWindow* playlist = Service<IPlaylistWindow>();
    if (!playlist || !playlist->IsExecutingLine()) {
        // An attached control panel shows the canvas, LIVE or not.
        const bool panel = Service<IControlPanel>() != nullptr;
        view.ActivateFrame();
        view.TakeFocus();
        if (!wasLive || panel)
            view.DrawNow();
    }
    m_readMarker = 0;
    // The buffer announces its canvas item: the selection goes back to the
    // canvas, so that the next take plays the message read rather than
    // taking the output's last message again.
    if (item)
        buffer->NotifySceneListChanged(item);
    if (result)
        CLogger::Instance().Log(1, "Main", "Orvia Message %s Loaded", path.toUtf8().constData());
    return result;
}

void CMainFrame::TellMessageFont(CTimelineDoc& document, IBrowserFrame* browser)
{
    // The read kept the canvas's bitmap font aside while the scene was
    // cleared; it goes back into the current text effects.
    document.ApplyPendingBitmapFont();
    const BitmapFontRecord* font = document.GetCurrentTextEffects().GetBitmapFontPointer();
    if (!font) {
        // Another style is shown by its GUID.
        if (browser)
            browser->ShowMessageStyle(document.GetCurrentTextEffects().guid);
        return;
    }
    if (browser)
        browser->ShowMessageFont(font->FontName());
    View().RefreshTextEditing();
    // The views read the font settings during the call.
    LOGFONTA settings = document.GetCurrentTextFont();
    document.UpdateAllViews(nullptr, hint::kTextStyleChanged, &settings);
}

int32_t CMainFrame::UpdateAfterRead(const QString& path, CTimelineDoc* document, bool applyFileName)
{
    if (!document)
        return 0;
    // An open browser brings its fonts in line with the message read: when
    // bitmap fonts are loaded, or every style while "FONTBROWSERSYNC" is on.
    IBrowserFrame* browser = Service<IBrowserFrame>();
    const bool syncAll = m_preferences->IsOn(PrefInt::FontBrowserSync);
    if (browser && (syncAll || !BitmapFontRecord::m_bitmapMap().empty()))
        browser->SyncStylesToCanvas(syncAll);
    if (m_browserNoticeSuppressed) {
        m_browserNoticeSuppressed = false;
        TellMessageFont(*document, browser);
    }
    if (!m_templateDataName.isEmpty()) {
        // The data message names the read (the document's path name: Save
        // and the alternate record go there); its values fill the
        // description's fields.
        if (applyFileName)
            document->SetPathNameW(m_templateDataName, false);
        int32_t parsed = 0;
        const int32_t applied = ProcessTemplateData(&parsed);
        m_remoteFieldMode = parsed != 0 ? kFillUnmarked : kFillAll;
        if (applied != 0)
            RunAfterReadHooks();
        return applied;
    }
    if (applyFileName)
        document->SetPathNameW(path, false);
    // The fields that remote field data fills next, in field order; the read
    // waits for the external update of its marked fields unless one is
    // already awaited or the remote read asked for no wait.
    IRemoteControl* remote = Service<IRemoteControl>();
    const bool wait = remote && remote->UpdateMode() == 0 && !remote->AwaitsExternalUpdate();
    m_remoteFieldMode = ParseRemoteFields(path, 0, wait) != 0 ? kFillUnmarked : kFillAll;
    RunAfterReadHooks();
    return 1;
}

// The data-link fields of the canvas scene take their values, then its
// images go to the metadata library.
void CMainFrame::RunAfterReadHooks()
{
    UpdateDataLinks(nullptr, kDataLinkScene);
    CTimelineDoc* document = Document();
    AfterSceneRead(document ? document->GetCurrentScene() : nullptr);
}

} // namespace orvia
