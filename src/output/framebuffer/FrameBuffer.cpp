#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"
#include "output/framebuffer/OutputBoardSettings.h"
#include "output/ports/PlayTimedEvents.h"
#include "output/framebuffer/FrameBufferLiveness.h"
#include "output/framebuffer/FrameBufferPlayEffects.h"

#include "core/preferences/Preferences.h"
#include "gl/CustomCS.h"
#include "gl/WGLWnd.h"
#include "output/Event24Notice.h"
#include "output/OutputChannel.h"
#include "output/FrameBufferManager.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/ports/OutputPreferences.h"
#include "output/ports/OutputTransport.h"
#include "output/playout/TransportMgr.h"
#include "output/UserResolutions.h"
#include "output/playout/PairedOperations.h"
#include "output/playout/PauseCheck.h"
#include "output/scenes/OutputPlayThread.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"
#include "platform/dispatch/Variant.h"

#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QFileInfo>

namespace orvia {

namespace {

// The rasters of standards 0 to 8 (6, the user resolution, comes from the buffer).
constexpr int32_t kBoardRasters[9][2] = {{720, 486},   {720, 576},   {1920, 1080}, {1280, 720}, {2048, 1556},
                                    {3840, 2160}, {0, 0},       {720, 486},   {720, 576}};

// The option pairs that turn one bit on (first) and off (second).
struct OptionPair
{
    int32_t on;
    int32_t off;
    uint32_t bit;
};
using namespace OutputOption;
constexpr OptionPair kOptionPairs[] = {{kTimingOn, kTimingOff, kTimingBit},         {kKeyingOn, kKeyingOff, kKeyingBit},
                                       {kBlankingOn, kBlankingOff, kBlankingBit},   {kColourBarsOn, kColourBarsOff, kColourBarsBit},
                                       {kLoopOn, kLoopOff, kLoopBit},               {kLevelOn, kLevelOff, kLevelBit}};

} // namespace

CFrameBuffer::Data::Data(CFrameBuffer& buffer, IFrameBufferManager* bufferManager)
    : owner(buffer), manager(bufferManager), masks(buffer), targets(buffer)
{
}

CFrameBuffer::Data::~Data() = default;

CFrameBuffer::CFrameBuffer(IFrameBufferManager* manager) : m_state(std::make_unique<Data>(*this, manager))
{
    m_state->number.store(manager ? manager->GetCount() : 0);
    constexpr int32_t kinds[4] = {4, 1, 0, 3};
    for (size_t i = 0; i < m_state->viewAngles.size(); ++i) {
        m_state->viewAngles[i].SetKind(kinds[i]);
    }
    m_state->operations = std::make_unique<CPairedOperations>();
    m_state->pauseCheck = std::make_unique<CPauseCheck>(CPauseCheck::Hooks{
        [this](const QString& text) { ShowStatus(text); }, [this](bool paused) { OnPauseStateChanged(paused); },
        [this] { return IsCancelRequested(); }});
    // The transport, bound to this buffer for its whole life.
    if (IOutputTransportFactory* transports = Service<IOutputTransportFactory>()) {
        m_state->transport = transports->CreateTransport(*this);
    }
    // Every buffer has a frame clock: its own when no factory made one.
    if (!m_state->transport) {
        m_state->transport = std::make_unique<CTransportMgr>(*this);
    }
    m_state->channel = std::make_unique<COutputChannel>(*this);
    m_state->outputManager = std::make_unique<CSceneManager>(this, true);
    m_state->canvasManager = std::make_unique<CSceneManager>(this, false);
    // For an editing system the canvas messages play as clips from the
    // start: the canvas manager's play thread is made at once.
    if (CSceneGraph::IsEditingSystemMode()) {
        m_state->canvasManager->ReadThreadPriority();
    }
}

CFrameBuffer::~CFrameBuffer()
{
    // Handles held past the buffer (automation proxies) find it gone from now on.
    FrameBufferDied(*this);
    // The play threads end (joined) before the managers and what they touch go.
    StopPlayThreads();
    // The cached item no longer answers to this buffer.
    ForgetCachedItem(m_state->cachedItem.load());
    m_state->canvasManager.reset();
    m_state->outputManager.reset();
    m_state->transport.reset();
    // Nothing draws the effects a play chose any more: the buffer's share goes.
    PlayEffectsDied(*this);
    // Automation clients hear that the output is gone (event 46, its number).
    if (IPluginEvents* events = Service<IPluginEvents>()) {
        events->FireEventEx(46, Variant::FromI4(GetNumber()));
    }
}

void CFrameBuffer::StopPlayThreads()
{
    SetCancelRequested(true);
    m_state->asyncStopEvent.Set();
    m_state->StopSceneCapture();
    {
        std::unique_ptr<COutputPlayThread> thread;
        {
            std::lock_guard lock(m_state->outputThreadLock);
            thread = std::move(m_state->outputPlayThread);
        }
        thread.reset();
        // The thread has ended: a play it was handed and never began leaves
        // it busy no longer.
        m_state->outputThreadBusy.store(false);
    }
    m_state->canvasPlayActive.store(false);
    {
        std::unique_ptr<COutputPlayThread> canvas;
        std::vector<std::unique_ptr<COutputPlayThread>> abandoned;
        {
            std::lock_guard lock(m_state->canvasThreadLock);
            canvas = std::move(m_state->canvasPlayThread);
            abandoned = std::move(m_state->abandonedCanvasThreads);
        }
        canvas.reset();
        abandoned.clear();
    }
    if (m_state->outputManager) {
        m_state->outputManager->EndPlayThread();
        m_state->outputManager->JoinAbandonedThreads();
    }
    if (m_state->canvasManager) {
        m_state->canvasManager->EndPlayThread();
        m_state->canvasManager->JoinAbandonedThreads();
    }
}

// ---- naming ----

QString CFrameBuffer::GetName() const
{
    QString name = GetShortName();
    if (IsHD()) {
        name += QStringLiteral(" (HD)");
    } else if (IsSD()) {
        name += QStringLiteral(" (SD)");
    } else if (GetStandardNumber() == 6) {
        name += QStringLiteral(" (Custom)");
    }
    return name;
}

QString CFrameBuffer::GetShortName() const
{
    return QStringLiteral("FB%1").arg(GetNumber());
}

QString CFrameBuffer::GetLongName() const
{
    return QStringLiteral("Frame Buffer %1").arg(GetNumber());
}

void CFrameBuffer::CreatePreviewClone(int32_t number)
{
    m_state->number.store(number);
}

// ---- standards ----

bool CFrameBuffer::SetStandard(uint32_t word)
{
    m_state->standard.store(word);
    return SetVideoRes(StandardNumberOf(word));
}

bool CFrameBuffer::ChangeStandard(uint32_t word, int32_t ignored)
{
    (void)ignored;
    if (!CanChangeStandard(StandardNumberOf(word))) {
        return false;
    }
    return SetStandard(word);
}

bool CFrameBuffer::CanChangeStandard(int32_t number) const
{
    return IsStandardSupported(number) && !IsRunning();
}

bool CFrameBuffer::IsStandardSupported(int32_t number) const
{
    (void)number;
    return false;
}

bool CFrameBuffer::SetVideoRes(int32_t number)
{
    (void)number;
    // Automation clients hear that the output's raster changed (event 18).
    if (IPluginEvents* events = Service<IPluginEvents>()) {
        events->FireEventEx(18, Variant::FromI4(GetNumber()));
    }
    return true;
}

bool CFrameBuffer::GetStandard(uint32_t* word) const
{
    if (!word) {
        return false;
    }
    *word = m_state->standard.load();
    return true;
}

bool CFrameBuffer::IsHD() const
{
    const int32_t n = GetStandardNumber();
    return n >= 2 && n <= 5;
}

bool CFrameBuffer::IsSD() const
{
    const int32_t n = GetStandardNumber();
    return n == 0 || n == 1 || n == 7 || n == 8;
}

bool CFrameBuffer::IsInterlaced() const
{
    const int32_t c = GetScanCode();
    return (c == 0 && GetStandardNumber() != 3) || c == 1;
}

bool CFrameBuffer::IsProgressive() const
{
    const int32_t c = GetScanCode();
    return (c == 0 && GetStandardNumber() == 3) || c == 2;
}

bool CFrameBuffer::IsSegmentedScan() const
{
    return GetScanCode() == 3;
}

bool CFrameBuffer::IsFrameScan() const
{
    const int32_t c = GetScanCode();
    return c == 2 || c == 3 || (c == 0 && GetStandardNumber() == 3);
}

// The raster of a standard number (6: the buffer's own); false for a
// null output, a number above 8, or 6 without a buffer.
bool CFrameBuffer::GetVideoStandardSize(int32_t number, int32_t* width, int32_t* height, const CFrameBuffer* buffer)
{
    if (!width || !height || number < 0 || number > 8) {
        return false;
    }
    if (number == 6) {
        if (!buffer) {
            return false;
        }
        CS standard;
        buffer->GetCS(&standard);
        *width = standard.width;
        *height = standard.height;
        return true;
    }
    *width = kBoardRasters[number][0];
    *height = kBoardRasters[number][1];
    return true;
}

bool CFrameBuffer::IsStandardRasterSize(int32_t width, int32_t height)
{
    return (width == 720 && (height == 486 || height == 576)) || (width == 1920 && height == 1080)
        || (width == 1280 && height == 720);
}

// The size is read under the standard's lock; the standard itself (the
// current message's, looked up under its manager's play-map lock) is taken
// only for a size never set, which it then fills in. Every frame of a play
// asks for the size several times: it costs one lock, not a play-map search.
int32_t CFrameBuffer::GetWidth()
{
    {
        std::lock_guard lock(m_state->standardLock);
        if (m_state->width >= 1)
            return m_state->width;
    }
    CS standard;
    GetCS(&standard);
    std::lock_guard lock(m_state->standardLock);
    if (m_state->width < 1) {
        m_state->width = standard.width;
        CLogger::Instance().Log(3, "FB", "FB%d width uninitialized; forcing to %d", GetNumber(), m_state->width);
    }
    return m_state->width;
}

int32_t CFrameBuffer::GetHeight()
{
    {
        std::lock_guard lock(m_state->standardLock);
        if (m_state->height >= 1)
            return m_state->height;
    }
    CS standard;
    GetCS(&standard);
    std::lock_guard lock(m_state->standardLock);
    if (m_state->height < 1) {
        m_state->height = standard.height;
        CLogger::Instance().Log(3, "FB", "FB%d height uninitialized; forcing to %d", GetNumber(), m_state->height);
    }
    return m_state->height;
}

CSceneManager* CFrameBuffer::Data::GetItemSideManager() const
{
    if (outputManager && outputManager->IsPlayThread()) {
        return outputManager.get();
    }
    return canvasManager.get();
}

void CFrameBuffer::GetCS(CS* standard) const
{
    if (!standard) {
        return;
    }
    // The current message's own picture first (read under its manager's
    // play-map lock, so no other thread can delete it meanwhile).
    bool fromItem = false;
    if (CSceneManager* side = m_state->GetItemSideManager()) {
        side->WithCurrentItemLocked([&](CPlayItem& item) { fromItem = item.GetItemStandard(standard); });
    }
    if (fromItem) {
        return;
    }
    std::lock_guard lock(m_state->standardLock);
    if (m_state->standardRecord.height > 1) {
        *standard = m_state->standardRecord;
        return;
    }
    *standard = m_state->GetMainFrameCanvasCS();
}

CS CFrameBuffer::Data::GetMainFrameCanvasCS()
{
    if (const CPreferences* preferences = Service<CPreferences>()) {
        return CS(preferences->ResolutionWidth(), preferences->ResolutionHeight(), preferences->PixelAspect(),
                  preferences->FrameRate());
    }
    return CS();
}

bool CFrameBuffer::SetResolution(const CS& standard)
{
    // The current message takes the picture too (the width and height
    // fields stay: the render-context sizing sets them).
    if (CSceneManager* side = m_state->GetItemSideManager()) {
        side->WithCurrentItemLocked([&](CPlayItem& item) { item.SetItemStandard(standard); });
    }
    std::lock_guard lock(m_state->standardLock);
    if (!m_state->standardRecord.IsEqual(standard)) {
        // Text blocks laid out for the old picture are laid out again.
        RequestRelayout();
    }
    m_state->standardRecord = standard;
    return true;
}

// ---- options and features ----

bool CFrameBuffer::TestFlags(uint32_t mask) const
{
    return (m_state->options.load() & mask) == mask;
}

bool CFrameBuffer::SetFlags(uint32_t mask, bool on)
{
    if (on) {
        m_state->options.fetch_or(mask);
    } else {
        m_state->options.fetch_and(~mask);
    }
    return true;
}

uint32_t CFrameBuffer::GetOption(int32_t number) const
{
    const uint32_t word = m_state->options.load();
    for (const OptionPair& pair : kOptionPairs) {
        if (number == pair.on) {
            return (word & pair.bit) != 0 ? 1u : 0u;
        }
        if (number == pair.off) {
            return (word & pair.bit) == 0 ? 1u : 0u;
        }
    }
    if (number >= OutputOption::kFirstValueOption && number <= OutputOption::kLastValueOption) {
        return word & OutputOption::ValueBit(number);
    }
    return 0;
}

bool CFrameBuffer::SetOption(int32_t number, int32_t value)
{
    for (const OptionPair& pair : kOptionPairs) {
        if (number == pair.on || number == pair.off) {
            return SetFlags(pair.bit, number == pair.on);
        }
    }
    if (number >= OutputOption::kFirstValueOption && number <= OutputOption::kLastValueOption) {
        return SetFlags(OutputOption::ValueBit(number), value != 0);
    }
    return false;
}

bool CFrameBuffer::SetRenderOptions(uint32_t mask)
{
    bool all = true;
    for (int32_t i = 0; i < OutputOption::kRenderOptionCount; ++i) {
        all = SetOption(OutputOption::kFirstRenderOption + i, static_cast<int32_t>((mask >> i) & 1u)) && all;
    }
    return all;
}

uint32_t CFrameBuffer::GetFeature(int32_t number) const
{
    if (number < 0 || number >= OutputFeature::kCount) {
        return 0;
    }
    return (m_state->features.load() >> number) & 1u;
}

void CFrameBuffer::SetFeature(int32_t number, bool on)
{
    if (number < 0 || number >= OutputFeature::kCount) {
        return;
    }
    if (on) {
        m_state->features.fetch_or(1u << number);
    } else {
        m_state->features.fetch_and(~(1u << number));
    }
    // Bit 9 draws through the feature target: made again on the context
    // current here (none without one; the next draw with a context makes it).
    if (number == OutputFeature::kFeatureTarget && on && EglContext::Current()) {
        CreateFeatureFBO();
    }
}

// ---- user resolutions ----

bool CFrameBuffer::LoadUserResolutions()
{
    CUserResolutions* set = Service<CUserResolutions>();
    return set && set->Load();
}

bool CFrameBuffer::SaveUserResolutions()
{
    CUserResolutions* set = Service<CUserResolutions>();
    return set && set->Save();
}

bool CFrameBuffer::AddUserResolution(CustomCS* standard)
{
    CUserResolutions* set = Service<CUserResolutions>();
    if (!set || !standard) {
        return false;
    }
    return set->Add(std::unique_ptr<CustomCS>(standard));
}

bool CFrameBuffer::RemoveUserResolution(CustomCS* standard)
{
    CUserResolutions* set = Service<CUserResolutions>();
    return set && set->Remove(standard);
}

CustomCS* CFrameBuffer::FindUserResolution(const QString& name) const
{
    CUserResolutions* set = Service<CUserResolutions>();
    return set ? set->Find(name) : nullptr;
}

CustomCS* CFrameBuffer::GetUserResolution(int32_t id) const
{
    CUserResolutions* set = Service<CUserResolutions>();
    return set ? set->Get(id) : nullptr;
}

void CFrameBuffer::DeleteUserResolutions()
{
    if (CUserResolutions* set = Service<CUserResolutions>()) {
        set->DeleteAll();
    }
}

// Applies every field in the order of OutputBoardSettings, even after one
// failed; true only when every call succeeded (the base has no board
// options, so it answers false).
bool CFrameBuffer::ApplyBoardSettings(const BoardSettings& settings)
{
    // Every field is applied even after a failure; the result is the AND.
    bool ok = SetStandard(settings.standard);
    using namespace OutputOption;
    ok = SetOption(settings.timing == 1 ? kTimingOn : kTimingOff, 0) && ok;
    ok = SetOption(settings.keying == 1 ? kKeyingOff : kKeyingOn, 0) && ok;
    ok = SetOption(settings.loop == 1 ? kLoopOn : kLoopOff, 0) && ok;
    ok = SetOption(settings.colourBars ? kColourBarsOn : kColourBarsOff, 0) && ok;
    ok = SetOption(settings.blanking ? kBlankingOn : kBlankingOff, 0) && ok;
    ok = SetOption(kHorizontalOffset, settings.offsetH) && ok;
    ok = SetOption(kVerticalOffset, settings.offsetV) && ok;
    ok = SetOffsetB(settings.offsetB) && ok;
    ok = SetOption(kDelay, settings.delay) && ok;
    ok = SetGenlock(settings.genlock) && ok;
    ok = SetOption(settings.levelSelector == 1 ? kLevelOn : kLevelOff, settings.level) && ok;
    ok = SetRenderOptions(settings.renderMask) && ok;
    ok = SetOption(settings.downstream ? kDownstreamOn : kDownstreamOff, 1) && ok;
    ok = SetOption(settings.fieldDominance ? kFieldDominanceOn : kFieldDominanceOff, 1) && ok;
    ok = SetOption(settings.audio ? kAudioOn : kAudioOff, 1) && ok;
    return ok;
}

// ---- the card's formats ----

// The renderer test that decides on packed depth-stencil formats.
bool CFrameBuffer::IsQuadroFxRenderer(const QString& renderer)
{
    const QString upper = renderer.toUpper();
    return upper.contains(QStringLiteral("QUADRO FX")) && !upper.contains(QStringLiteral("350M")) &&
           !upper.contains(QStringLiteral("360M"));
}

// Packed depth-stencil formats are asked for only on cards whose
// renderer text, upper-cased, holds "QUADRO FX" but neither "350M" nor
// "360M", once the driver has been probed (FrameBuffer.cpp).
bool CFrameBuffer::IsQuadroFx()
{
    if (!CWGLWnd::ProbeDone())
        return false;
    return IsQuadroFxRenderer(QString::fromStdString(CWGLWnd::GetDriverInfo().renderer));
}

// ---- scene managers ----

// ISceneOutput: the canvas scene manager, where a renamed scene is filed
// again (CSceneManager::ReinsertScene).
ISceneManager* CFrameBuffer::GetMainSceneManager()
{
    return GetCanvasSceneManager();
}

// ---- view angles, play state, errors ----

// Four records (camera, top, front, left); an index outside 0 to 3 gives the first.
CViewAngle& CFrameBuffer::GetViewAngle(int32_t index)
{
    if (index < 0 || index > 3) {
        index = 0;
    }
    return m_state->viewAngles[static_cast<size_t>(index)];
}

void CFrameBuffer::SetPlaying(bool on)
{
    m_state->playing.store(on);
    if (on) {
        m_state->playingEvent.Reset();
    } else {
        m_state->playingEvent.Set();
    }
}

double CFrameBuffer::GetFrameRate() const
{
    const float rate = m_state->manager ? m_state->manager->GetOutputFrameRate() : 0.0f;
    return rate > 0.0f ? rate : 29.97;
}

void CFrameBuffer::SetErrorMessage(const QString& text)
{
    {
        std::lock_guard lock(m_state->statusLock);
        m_state->errorMessage = text;
    }
    PostStatusRefresh(false);
}

QString CFrameBuffer::GetErrorMessage() const
{
    std::lock_guard lock(m_state->statusLock);
    return m_state->errorMessage;
}

// A stream error `code` of this output goes to the main window when the
// setting "ReportStreamError" (section "Settings", default 0) is on;
// false only when it is on and there is no main window to tell.
bool CFrameBuffer::SignalStreamError(int32_t code)
{
    if (m_state->reportStreamErrors.load() < 0)
        m_state->reportStreamErrors.store(
            orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ReportStreamError"), 0));
    if (m_state->reportStreamErrors.load() == 0)
        return true;
    IOutputMainWindow* window = Service<IOutputMainWindow>();
    if (!window)
        return false;
    window->ReportStreamError(code, false, *this);
    return true;
}

// Reads the setting again and clears this output's stream-error report
// (its and its alternate buffer's error message) through the main window.
void CFrameBuffer::ReportStreamError()
{
    m_state->reportStreamErrors.store(
        orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("ReportStreamError"), 0));
    if (IOutputMainWindow* window = Service<IOutputMainWindow>())
        window->ReportStreamError(0, true, *this);
}

// On the output scene manager's play thread its current item, else the
// canvas scene manager's.
CPlayItem* CFrameBuffer::GetCurrentItem()
{
    if (m_state->outputManager && m_state->outputManager->IsPlayThread()) {
        return m_state->outputManager->GetCurrentItem();
    }
    return m_state->canvasManager ? m_state->canvasManager->GetCurrentItem() : nullptr;
}

CSceneGraph* CFrameBuffer::GetScene()
{
    return m_state->canvasManager ? m_state->canvasManager->GetCurrentScene() : nullptr;
}

// The file of the message on the buffer: that of the current item of
// the play map in use (the overlay's while the output is selected, else
// the main one's); empty when it has none or was never saved.
QString CFrameBuffer::GetMessagePath()
{
    CSceneManager* inUse = GetOutputSelected() ? m_state->outputManager.get() : m_state->canvasManager.get();
    CPlayItem* item = inUse ? inUse->GetCurrentItem() : nullptr;
    QString path;
    // The item is read only while its play map still holds it.
    if (item)
        inUse->WithItemLocked(item, [&](CPlayItem& held) { path = held.GetFilePath(); });
    return path;
}

QString CFrameBuffer::GetMessageName()
{
    const QString path = GetMessagePath();
    return path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
}

bool CFrameBuffer::IsAnimating(const CSceneGraph& scene) const
{
    return IsRunning() && scene.IsRunning();
}

void CFrameBuffer::ForgetScene(CSceneGraph& scene)
{
    CSceneGraph* expected = &scene;
    m_state->lastAddedScene.compare_exchange_strong(expected, nullptr);
}

// ---- hooks ----

bool CFrameBuffer::SizePBufferContext(int32_t standard)
{
    (void)standard;
    return true;
}

void CFrameBuffer::RenderPlayItem(CPlayItem& item, int32_t frame)
{
    (void)item;
    m_state->currentFrame.store(frame);
}

void CFrameBuffer::OnItemDropped(CPlayItem* item)
{
    NotifyMainWindow(msg::UWM_ITEM_DROPPED, item, QString());
    // The main window deletes it on its own thread, unless a frame of it is
    // being drawn now (the last drawer deletes it then).
    IOutputMainWindow* window = Service<IOutputMainWindow>();
    if (item && window && !m_state->IsCanvasFrameClaimed(item) && window->TakeReleasedItem(GetNumber(), item)) {
        return;
    }
    DeleteCanvasItem(item);
}

// A message to the main window (the read of a file, scenes added, a
// message back on the canvas); the base logs it.
void CFrameBuffer::NotifyMainWindow(uint32_t message, CPlayItem* item, const QString& text)
{
    CLogger::Instance().Log(3, "FB", "FB%d message %u (item %d) %s", GetNumber(), message, item ? item->GetId() : -1,
                            text.toUtf8().constData());
    if (IOutputMainWindow* window = Service<IOutputMainWindow>()) {
        window->SendOutputMessage(GetNumber(), message, 0, item, text);
    }
}

void CFrameBuffer::NotifySceneListChanged(CPlayItem* item)
{
    // With an item the last selection is the canvas's again, on every
    // buffer: the next take of a buffer that is not current then takes its
    // canvas message (the main frame reads into such buffers too).
    if (item) {
        SetOutputSelected(false);
    }
    // The current buffer's views of the outputs and their messages refresh.
    if (!IsCurrent()) {
        return;
    }
    if (IOutputDocument* document = GetOutputDocument()) {
        document->UpdateAllViews(1615, nullptr);
    }
}

void CFrameBuffer::OnCanvasItemSelected(CPlayItem* item)
{
    (void)item;
}

// Asks the operator "Animation Ready. Continue?" (also sent as a status
// of level 2) before a play starts when the confirm-start option asks
// for it (the start gate, PassStartGate); true: go on. Unattended the
// output starts.
bool CFrameBuffer::ConfirmPlayStart()
{
    const QString text = QStringLiteral("Animation Ready. Continue?");
    if (IOutputPluginEvents* events = Service<IOutputPluginEvents>()) {
        events->FireStatus(2, text);
    }
    PromptRequest request;
    request.text = text;
    request.buttons = PromptButtons::OKCancel;
    request.icon = PromptIcon::Question;
    // Nobody to ask (automation, no display): the output starts, as it
    // does for an automation client.
    request.defaultAnswer = IDOK;
    return Prompt(request) == IDOK;
}

// An escape that is not turned into event 24: the notice goes to the
// log and to "EVENT24.txt".
void CFrameBuffer::Event24Failed(const QString& notice)
{
    orvia::Event24Failed(notice);
}

bool CFrameBuffer::KeepsMessageNumbers() const
{
    return OutputPreferenceDefaults::KeepMessageNumbers();
}

void CFrameBuffer::ForgetItem(CSceneElements& item)
{
    if (CSceneGraph* scene = item.GetScene()) {
        ForgetScene(*scene);
    }
}

int32_t CFrameBuffer::Prompt(const PromptRequest& request)
{
    return orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

} // namespace orvia
