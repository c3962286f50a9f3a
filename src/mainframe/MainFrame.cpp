// CMainFrame: construction, the preferences and what a load applies, asset
// folders and the collaborators behind the ports.

#include "mainframe/MainFrame.h"

#include "core/crash/CrashHandler.h"

#include "core/preferences/AssetPaths.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "mainframe/CustomFontEditor.h"
#include "mainframe/DataLinkConnection.h"
#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/OutputControlDefaults.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
#include "mainframe/XkbKeymap.h"
#include "mainframe/ports/CanvasChildFrame.h"
#include "mainframe/ports/ExtendedEvents.h"
#include "mainframe/ports/OutputControl.h"
#include "mainframe/ports/FrameWindow.h"
#include "mainframe/ports/PreferencePages.h"
#include "mainframe/ports/RemoteControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/timecode/PciTimecodeBoard.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/VLErrors.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/WordManager.h"

namespace orvia {

CMainFrame::CMainFrame(CRegistryStore* store)
    : m_preferences(std::make_unique<CPreferences>()),
      m_palettes(std::make_unique<ROVUColorGradient>()),
      m_store(store ? *store : orvia::ServiceOrDefault<CRegistryStore>()),
      m_headlessView(std::make_unique<CHeadlessCanvasView>()),
      m_outputDefaults(std::make_unique<COutputControlDefaults>()),
      m_receiver([this](uint32_t msg, uintptr_t w, intptr_t l, std::unique_ptr<MessagePayload> payload) {
          return OnMessage(msg, w, l, std::move(payload));
      })
{
    // The canvas standard starts from the store's defaults, then the stored values.
    m_canvasStandard.SetWidth(m_preferences->ResolutionWidth());
    m_canvasStandard.SetHeight(m_preferences->ResolutionHeight());
    m_canvasStandard.SetPixelAspect(m_preferences->PixelAspect());
    m_canvasStandard.SetFrameRate(m_preferences->FrameRate());
    SerializePreferences(true);
    m_coordinateSpace = m_store.GetProfileInt(QStringLiteral("Manipulator"), QStringLiteral("Coordinate Space"), 0);
    // The frame's palette set is the process's: the canvas's colours and
    // backgrounds come from it as the colour keys' do.
    InstallService<ROVUColorGradient>(m_palettes.get());
    MakeTimecodeBoard();
}

CMainFrame::~CMainFrame()
{
    m_receiver.Detach();
    if (Service<ROVUColorGradient>() == m_palettes.get())
        InstallService<ROVUColorGradient>(nullptr);
}

// ---- preferences ----

bool CMainFrame::SerializePreferences(bool load)
{
    if (!load) {
        m_preferences->Store(m_store);
        LoadSaveSafeTitle(false);
        // The crash handler's settings are saved with the preferences (the
        // diagnostics page edits them live).
        CCrashHandler::SerializeSettings(m_store, false);
        return false;
    }
    PreferenceLoadContext context;
    context.acceptResolution = [this](int32_t width, int32_t height) { return AcceptResolution(width, height); };
    context.resolutionTaken = [this](int32_t oldWidth, int32_t oldHeight, int32_t width, int32_t height) {
        TakeResolution(oldWidth, oldHeight, width, height);
    };
    context.showMessage = [](const QString& text) {
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OK));
    };
    const int32_t meter = m_preferences->Get(PrefInt::ShowPerformanceMeter);
    const bool basicWindows = m_preferences->Load(m_store, context);
    if (basicWindows)
        ApplyDockingFlags();
    ApplyLoadedPreferences();
    ApplyMigratedRenderMode();
    FollowPerformanceMeter(meter);
    // The current canvas document's manager shows the output views as stored.
    if (CTimelineDoc* document = Document(); document && document->GetFrameBufferMgr())
        Output().SetDisplayAllFrameBuffers(m_preferences->Get(PrefInt::DisplayAllFrameBuffers) != 0);
    return basicWindows;
}

void CMainFrame::ApplyDockingFlags()
{
    // The store keeps nine flags; the frame's eighth has no stored value.
    for (int window = 0, stored = 0; window < kDockingWindowCount; ++window) {
        if (window == kDockUnstored) {
            m_dockingFlags[window] = false;
            continue;
        }
        m_dockingFlags[window] = m_preferences->BasicWindow(stored++) != 0;
    }
}

bool CMainFrame::IsBasicDockingWindow(int window) const
{
    return window >= 0 && window < kDockingWindowCount && m_dockingFlags[window];
}

// A render mode taken from the older "FIX KEY" switch also goes to the scene
// the canvas shows, which was made before the preferences were read.
void CMainFrame::ApplyMigratedRenderMode()
{
    if (!m_preferences->RenderModeMigrated())
        return;
    CTimelineDoc* document = Document();
    if (!document || !document->GetMfcglView())
        return;
    if (CSceneGraph* scene = document->GetCurrentScene())
        scene->SetRenderingMode(m_preferences->RenderMode());
}

void CMainFrame::FollowPerformanceMeter(int32_t before)
{
    const int32_t now = m_preferences->Get(PrefInt::ShowPerformanceMeter);
    if (now == before)
        return;
    if (IFrameWindow* window = Service<IFrameWindow>())
        window->ShowPerformanceMeter(now != 0, true);
}

int32_t CMainFrame::ModifyPreferences()
{
    IPreferencePages* pages = Service<IPreferencePages>();
    if (!pages) {
        CLogger::Instance().Log(3, "Main", "No preference pages: the preferences stay as they are");
        return 1;
    }
    CTimelineDoc* document = Document();
    const bool hasManager = document && document->GetFrameBufferMgr();
    const QString effects = GetAssetDirectory(QStringLiteral("EFFECTS"));
    const QString messages = GetMessageDirectory();
    // The pages may move the output windows: their places are kept first.
    if (hasManager)
        Output().SaveFrameBufferViews();
    const int32_t meter = m_preferences->Get(PrefInt::ShowPerformanceMeter);
    const int32_t renderMode = m_preferences->RenderMode();
    const bool ok = pages->Run(QStringLiteral("Preferences"), *m_preferences);
    if (ok)
        CheckRenderModeSupport(m_preferences->RenderMode(), renderMode);
    // The page shows or hides the meter at once, however the pages close.
    FollowPerformanceMeter(meter);
    if (ok) {
        SerializePreferences(false);
        // The defaults of new transformations and keys and the text engine's
        // switches take the pages' values at once.
        ApplyProcessWidePreferences(*m_preferences);
    }
    // What the pages show follows the store, whichever way they closed.
    if (hasManager)
        Output().SetDisplayAllFrameBuffers(m_preferences->Get(PrefInt::DisplayAllFrameBuffers) != 0);
    if (document)
        Output().SetClonePreview(m_preferences->Get(PrefInt::ClonePreview) != 0);
    if (ICanvasChildFrame* child = Service<ICanvasChildFrame>()) {
        if (GetAssetDirectory(QStringLiteral("EFFECTS")) != effects)
            child->RefreshEffectsList();
        child->UpdateFrameTitle();
    }
    const QString now = GetMessageDirectory();
    if (now != messages)
        CLogger::Instance().Log(1, "Main", "Message folder now %s", now.toUtf8().constData());
    if (IRemoteControl* remote = Service<IRemoteControl>())
        remote->ResetSettings(now);
    // The browser frame is looked up on every use (no handle is kept), so
    // only the main window has to show the new settings.
    if (IFrameWindow* window = Service<IFrameWindow>())
        window->RepaintWhole();
    return ok ? 0 : 1;
}

// A size below 1 is never a canvas; a render context also refuses sizes its
// viewport cannot hold.
bool CMainFrame::AcceptResolution(int32_t width, int32_t height)
{
    if (width < 1 || height < 1) {
        CLogger::Instance().Log(7, "Main", "Canvas size %d x %d refused", width, height);
        return false;
    }
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    if (!View().GetMaximumViewport(&maxWidth, &maxHeight))
        return true;
    if (width <= maxWidth && height <= maxHeight)
        return true;
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
        QStringLiteral("%1 x %2 is an invalid resolution for this system\nNote: Maximum resolution is %3 x %4")
            .arg(width)
            .arg(height)
            .arg(maxWidth)
            .arg(maxHeight),
        MB_OK | MB_ICONERROR));
    return false;
}

void CMainFrame::TakeResolution(int32_t, int32_t, int32_t width, int32_t height)
{
    const int32_t oldWidth = m_canvasStandard.width;
    const int32_t oldHeight = m_canvasStandard.height;
    m_canvasStandard.SetWidth(width);
    m_canvasStandard.SetHeight(height);
    if (oldWidth == width && oldHeight == height)
        return;
    if (oldWidth <= 0 || oldHeight <= 0)
        return;
    // Scaled in double precision and kept in single, as the area is stored.
    m_safeTitle.left = static_cast<float>(m_safeTitle.left * static_cast<double>(width) / oldWidth);
    m_safeTitle.width = static_cast<float>(m_safeTitle.width * static_cast<double>(width) / oldWidth);
    m_safeTitle.top = static_cast<float>(m_safeTitle.top * static_cast<double>(height) / oldHeight);
    m_safeTitle.height = static_cast<float>(m_safeTitle.height * static_cast<double>(height) / oldHeight);
}

void CMainFrame::SetCanvasResolution(int32_t width, int32_t height)
{
    if (width < 1 || height < 1)
        return;
    m_preferences->SetResolution(width, height);
    TakeResolution(m_canvasStandard.width, m_canvasStandard.height, width, height);
}

void CMainFrame::ApplyLoadedPreferences()
{
    const CPreferences& prefs = *m_preferences;
    m_canvasStandard.originX = prefs.ResolutionMinX();
    m_canvasStandard.originY = prefs.ResolutionMinY();
    m_canvasStandard.SetWidth(prefs.ResolutionWidth());
    m_canvasStandard.SetHeight(prefs.ResolutionHeight());
    if (prefs.PixelAspect() > 0.0)
        m_canvasStandard.SetPixelAspect(prefs.PixelAspect());
    if (prefs.FrameRate() > 0.0f)
        m_canvasStandard.SetFrameRate(prefs.FrameRate());
    if (prefs.PixelAspect() == 0.0 || prefs.FrameRate() == 0.0f) {
        const CS standard = CS::ForSize(prefs.ResolutionWidth(), prefs.ResolutionHeight());
        if (prefs.PixelAspect() == 0.0)
            SetPixelAspectValue(standard.GetPixelAspect());
        if (prefs.FrameRate() == 0.0f)
            SetFrameRateValue(standard.frameRate);
    }
    ApplyProcessWidePreferences(prefs);
}

// The values whose owners keep them process-wide: new transformations'
// length and new keys' interpolation, and the 2D text engine's switches
// (with or without a window).
void CMainFrame::ApplyProcessWidePreferences(const CPreferences& prefs)
{
    // A length of 0 (in the stored range) makes no transformation: the
    // previous default stays.
    CTransformation::SetDefaultLength(prefs.Get(PrefInt::DefaultAnimLength));
    // New scenes take the stored render mode.
    CSceneGraph::SetDefaultRenderingMode(prefs.RenderMode());
    if (!CKeyTrack::SetDefaultInterpolation(prefs.Get(PrefInt::DefaultInterpolation)))
        CLogger::Instance().Log(3, "Main", "DEFAULT_INTERPOLATION %d is no interpolation; the default stays %d",
                                prefs.Get(PrefInt::DefaultInterpolation), CKeyTrack::GetDefaultInterpolation());
    CPelmar2dCGWnd::m_CursorType.store(prefs.Get(PrefInt::CursorShape));
    CPelmar2dCGWnd::M_bDisableUndo.store(prefs.IsOn(PrefInt::DisableCgUndo) ? 1 : 0);
    CPelmar2dCGWnd::M_bRightToLeft.store(prefs.IsOn(PrefInt::RightToLeftMode));
    CPelmar2dCGWnd::M_bUsingExternalIME.store(prefs.IsOn(PrefInt::ExternalIme));
    CMyCharObj::M_bUnicodeOnly.store(prefs.IsOn(PrefInt::UnicodeOnly) ? 1 : 0);
    // Complex-script shaping and the script's own digits.
    CWordManager::Enabled(prefs.IsOn(PrefInt::ComplexScripting));
    CWordManager::DigitSubstitute(prefs.IsOn(PrefInt::DigitSubstitution));
}

void CMainFrame::SetPixelAspectValue(double aspect)
{
    if (aspect > 0.0)
        m_canvasStandard.SetPixelAspect(aspect);
}

void CMainFrame::SetFrameRateValue(float rate)
{
    if (rate > 0.0f)
        m_canvasStandard.SetFrameRate(rate);
}

QString CMainFrame::GetAssetDirectory(const QString& kind)
{
    AssetKind assetKind = AssetKind::Messages;
    if (!CPreferences::AssetKindFromName(kind, &assetKind))
        return QString();
    QString status;
    const QString folder = orvia::GetAssetDirectory(*m_preferences, assetKind, &status);
    if (!status.isEmpty())
        ShowStatusMessage(status);
    return folder;
}

bool CMainFrame::ResolveAssetPath(QString& path, const QString& kind)
{
    return orvia::ResolveAssetPath(path, GetAssetDirectory(kind));
}

std::string CMainFrame::GetAssetDirectoryA(const std::string& kind)
{
    return GetAssetDirectory(QString::fromStdString(kind)).toStdString();
}

bool CMainFrame::ResolveAssetPathA(std::string& path, const QString& kind)
{
    return orvia::ResolveAssetPathA(path, GetAssetDirectory(kind));
}

bool CMainFrame::ResolveAssetPathShort(const QString& path, std::string* shortPath, const QString& kind)
{
    // A failed look-up leaves a relative name joined to the kind's folder and
    // any other as it was given: the form the caller opens. Names have no
    // short forms on this system.
    std::string narrow = path.toStdString();
    const bool found = ResolveAssetPathA(narrow, kind);
    if (shortPath)
        *shortPath = narrow;
    return found;
}

// ---- collaborators ----

ICanvasView& CMainFrame::View() const
{
    if (ICanvasView* view = Service<ICanvasView>())
        return *view;
    return *m_headlessView;
}

IOutputControl& CMainFrame::Output() const
{
    if (IOutputControl* output = Service<IOutputControl>())
        return *output;
    return *m_outputDefaults;
}

CTimelineDoc* CMainFrame::Document()
{
    return Service<CTimelineDoc>();
}

CFrameBuffer* CMainFrame::CurrentFrameBuffer()
{
    CTimelineDoc* document = Document();
    return document ? dynamic_cast<CFrameBuffer*>(document->GetFrameBuffer()) : nullptr;
}

CFrameBuffer* CMainFrame::FrameBufferByNumber(int32_t number)
{
    CTimelineDoc* document = Document();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    return manager ? dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
}

int32_t CMainFrame::CurrentFrameBufferNumber()
{
    const CFrameBuffer* buffer = CurrentFrameBuffer();
    return buffer ? buffer->GetNumber() : 0;
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    if (IFrameWindow* window = Service<IFrameWindow>())
        window->ShowStatusMessage(text);
    else
        CLogger::Instance().Log(3, "StatusText", "%s", text.toUtf8().constData());
}

void CMainFrame::SetStatusText(const QString& text, uint32_t colour)
{
    if (IFrameWindow* window = Service<IFrameWindow>())
        window->SetStatusText(text, colour);
    else
        CLogger::Instance().Log(3, "StatusText", "%s", text.toUtf8().constData());
}

void CMainFrame::ShowErrorMessage(const QString& text)
{
    if (IFrameWindow* window = Service<IFrameWindow>())
        window->ShowErrorMessage(text);
    else
        CLogger::Instance().Log(3, "MessageBox", "%s", text.toUtf8().constData());
}

void CMainFrame::CloseErrorMessage()
{
    if (IFrameWindow* window = Service<IFrameWindow>())
        window->CloseErrorMessage();
}

bool CMainFrame::IsPlayoutMode() const
{
    const IFrameWindow* window = Service<IFrameWindow>();
    return window && window->IsPlayoutMode();
}

bool CMainFrame::IsModalPromptOpen() const
{
    // The wait for the external update is the main frame's own prompt.
    if (m_promptShowing.load())
        return true;
    if (IFrameWindow* window = Service<IFrameWindow>())
        return window->IsModalPromptOpen();
    return PromptService::PromptActive() != 0;
}

void CMainFrame::FireEventEx(int32_t id, int32_t frameBuffer)
{
    if (IExtendedEvents* events = Service<IExtendedEvents>())
        events->FireEventEx(id, frameBuffer);
    else
        CLogger::Instance().Log(3, "Main", "Extended event %d (FB%d)", id, frameBuffer);
}

// The line goes to the macro recorder while it records.
void CMainFrame::RecordMacroLine(const QString& line)
{
    orvia::RecordMacroLine(line);
}

bool CMainFrame::IsMacroExecuting() const
{
    const IMacroEngine* engine = Service<IMacroEngine>();
    return engine && engine->IsMacroExecuting();
}

void CMainFrame::RequestAppendRead(bool append)
{
    m_pendingAppend.exchange(append ? 1 : 0);
    m_pending.exchange(1);
}

void CMainFrame::WithdrawAppendRead()
{
    m_pending.exchange(0);
    m_pendingAppend.exchange(0);
}

// ---- IMessageFrame ----

bool CMainFrame::GetOutputCS(CS* standard) const
{
    const CFrameBuffer* buffer = CurrentFrameBuffer();
    if (!buffer || !standard)
        return false;
    buffer->GetCS(standard);
    return true;
}

bool CMainFrame::IsAutoStandardsConversion() const
{
    return m_preferences->IsOn(PrefInt::AutoStandardsConversion);
}

bool CMainFrame::IsNamedMessageMode() const
{
    return m_preferences->Get(PrefInt::UseAlphanumericMessages) > 0;
}

bool CMainFrame::GetAdvanceAfterSave() const
{
    return m_preferences->IsOn(PrefInt::AutoIncrementOnSave);
}

bool CMainFrame::ConfirmOnOverwrite() const
{
    return m_preferences->IsOn(PrefInt::ConfirmOnOverwrite);
}

void CMainFrame::ShowStatusText(const QString& text)
{
    ShowStatusMessage(text);
}

} // namespace orvia
