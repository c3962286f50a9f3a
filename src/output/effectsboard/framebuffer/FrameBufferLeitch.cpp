// CFrameBufferLeitch: the board's opening and closing, the process's board
// map, standards, genlock and the board's identity.

#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"

#include "output/effectsboard/EffectsBoardClock.h"
#include "output/effectsboard/EffectsBoardVocabulary.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/YuvaTranscodeShader.h"
#include "output/ports/OutputPlugins.h"
#include "output/ports/StartupSplash.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <map>
#include <mutex>
#include <vector>

namespace orvia {

namespace {

// The second handle is the transfer stage's own.
constexpr int32_t kLeitchDeviceHandles = 2;
constexpr uint32_t kLeitchOutputModeWithPlugin = 0;
// The family plug-in's methods: whether it is connected to the board, and
// the erase of one board (its index; nonzero when done).
constexpr const char* kLeitchConnectedMethod = "IsConnected";
constexpr const char* kLeitchEraseMethod = "EraseBoard";

// The process's board map: one renderer per board number.
struct LeitchBoardMap
{
    std::mutex lock; // guards renderers
    std::map<int32_t, std::unique_ptr<CLeitchRenderer>> renderers;
};

LeitchBoardMap& LeitchBoards()
{
    static LeitchBoardMap map;
    return map;
}

CLeitchRenderer* LeitchRendererOf(int32_t board)
{
    LeitchBoardMap& map = LeitchBoards();
    std::lock_guard lock(map.lock);
    auto found = map.renderers.find(board);
    return found == map.renderers.end() ? nullptr : found->second.get();
}

// The JIT library's callbacks reach the renderer of their board; the map
// stays locked meanwhile, so the renderer cannot close under them.
void LeitchListenToJitLibrary(CLtvDdrLibrary& library)
{
    library.SetPostListener([](int32_t board, int32_t frame) -> HRESULT {
        LeitchBoardMap& map = LeitchBoards();
        std::lock_guard lock(map.lock);
        auto found = map.renderers.find(board);
        return found == map.renderers.end() ? E_INVALIDARG : found->second->GraphicsPostCallback(frame);
    });
    library.SetStreamErrorListener([](int32_t board, int32_t type, int32_t index, int32_t frame) -> HRESULT {
        LeitchBoardMap& map = LeitchBoards();
        std::lock_guard lock(map.lock);
        auto found = map.renderers.find(board);
        return found == map.renderers.end() ? E_INVALIDARG : found->second->StreamErrorCallback(type, index, frame);
    });
}

} // namespace

CFrameBufferLeitch::CFrameBufferLeitch(IFrameBufferManager* manager, uint32_t standard)
    : CSimulatedFrameBuffer(manager, standard, FrameRate{30000, 1001}, false), m_clock(MakeSteadyEffectsBoardClock())
{
    SetBoardNum(-1);
    SetFeature(7, true);
}

CFrameBufferLeitch::~CFrameBufferLeitch()
{
    // The receiver calls this buffer's own operations: it ends first.
    StopOperationReceiver();
    Close();
}

void CFrameBufferLeitch::SetClock(std::shared_ptr<IEffectsBoardClock> clock)
{
    m_clock = clock ? std::move(clock) : MakeSteadyEffectsBoardClock();
}

CLeitchRenderer* CFrameBufferLeitch::Renderer() const
{
    return m_open ? LeitchRendererOf(GetBoardNum()) : nullptr;
}

bool CFrameBufferLeitch::Open(int32_t mode, int32_t board, int32_t)
{
    if (mode != kOpenOne || board < 0)
        return false;
    if (m_open)
        return true;
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    if (!library.IsLoaded()) {
        CLogger::Instance().Log(7, "FB", "Effects board %d: the board library is not loaded", board);
        return false;
    }
    const QString booting = QStringLiteral("Booting SD/HD Board %1").arg(board + 1);
    if (IStartupSplash* splash = Service<IStartupSplash>())
        splash->ShowStartupText(booting);
    else
        CLogger::Instance().Log(1, "SplashScreen", "%s", qPrintable(booting));
    auto renderer = std::make_unique<CLeitchRenderer>(library.Entries(), m_clock);
    renderer->SetOwner(this);
    if (library.UsesJitLibrary()) {
        renderer->UseJitLibrary(library.JitEntries());
        LeitchListenToJitLibrary(library);
    }
    const HRESULT opened = renderer->OpenDevice(board, kLeitchDeviceHandles);
    if (Failed(opened)) {
        CLogger::Instance().Log(7, "FB", "Effects board %d did not open. Error: %X", board,
                                static_cast<unsigned>(opened));
        return false;
    }
    renderer->SetCallback([this](int32_t frame, int32_t code) { return OnRendererEvent(frame, code); });
    {
        LeitchBoardMap& map = LeitchBoards();
        std::lock_guard lock(map.lock);
        map.renderers[board] = std::move(renderer);
    }
    SetBoardNum(board);
    m_open = true;
    uint32_t word = 0;
    if (GetStandard(&word))
        SetVideoRes(static_cast<int32_t>(word & 0xF));
    // The family's plug-in drives the board's outputs while it is connected.
    IOutputPlugins* plugins = Service<IOutputPlugins>();
    const OutputPluginIdentity plugin =
        plugins ? plugins->FindPluginByTitle(QString::fromLatin1(kVexoFamilyTitle)) : OutputPluginIdentity();
    int32_t connected = 0;
    const bool withPlugin = !plugin.IsNull() && plugins->CallPlugin(plugin, QString::fromLatin1(kLeitchConnectedMethod),
                                                                    {}, &connected) &&
                            connected != 0;
    m_outputMode = withPlugin ? kLeitchOutputModeWithPlugin : 2;
    return true;
}

IOutputAudio* CFrameBufferLeitch::GetAudioOutput()
{
    IOutputPlugins* plugins = Service<IOutputPlugins>();
    const bool loaded = plugins && !plugins->FindPluginByTitle(QString::fromLatin1(kVexoFamilyTitle)).IsNull();
    if (!loaded)
        return nullptr;
    m_pluginAudio.Begin(GetFrameRate());
    return &m_pluginAudio;
}

int32_t CFrameBufferLeitch::LoadAudio(const OutputAudioBlock& block) const
{
    IOutputPlugins* plugins = Service<IOutputPlugins>();
    const OutputPluginIdentity plugin =
        plugins ? plugins->FindPluginByTitle(QString::fromLatin1(kVexoFamilyTitle)) : OutputPluginIdentity();
    if (plugin.IsNull())
        return E_POINTER;
    return plugins->LoadAudio(plugin, block);
}

void CFrameBufferLeitch::Erase()
{
    CLeitchRenderer* renderer = Renderer();
    if (renderer)
        renderer->ClearFramestore(nullptr);
    // The family's plug-in erases what it put on the board itself.
    IOutputPlugins* plugins = Service<IOutputPlugins>();
    const OutputPluginIdentity plugin =
        plugins ? plugins->FindPluginByTitle(QString::fromLatin1(kVexoFamilyTitle)) : OutputPluginIdentity();
    int32_t erased = 0;
    if (!plugin.IsNull() &&
        (!plugins->CallPlugin(plugin, QString::fromLatin1(kLeitchEraseMethod), {Variant::FromInt(GetBoardNum())},
                              &erased) ||
         erased == 0))
        CLogger::Instance().Log(3, "FB", "FB%d: the board's plug-in did not erase board %d", GetNumber(), GetBoardNum());
}

void CFrameBufferLeitch::Close()
{
    if (!m_open)
        return;
    // No step of a stereo partner reaches the board once it is closed.
    StopOperationReceiver();
    std::unique_ptr<CLeitchRenderer> renderer;
    {
        LeitchBoardMap& map = LeitchBoards();
        std::lock_guard lock(map.lock);
        auto found = map.renderers.find(GetBoardNum());
        if (found != map.renderers.end()) {
            renderer = std::move(found->second);
            map.renderers.erase(found);
        }
    }
    m_open = false;
    renderer.reset();
}

HRESULT CFrameBufferLeitch::OnRendererEvent(int32_t frame, int32_t code)
{
    if (code == CLeitchRenderer::kFrameOnAir) {
        m_lastOnAir.store(frame);
        m_framesOnAir.fetch_add(1);
        return S_OK;
    }
    if (code == CLeitchRenderer::kStreamError) {
        m_streamErrors.fetch_add(1);
        SignalStreamError(frame);
        return S_OK;
    }
    return E_INVALIDARG;
}

void CFrameBufferLeitch::OwnerErrorMessage(const std::string& text)
{
    CLogger::Instance().Log(7, "Vexo", "FB%d: %s", GetNumber(), text.c_str());
    SetErrorMessage(QString::fromStdString(text));
}

void CFrameBufferLeitch::OwnerSetAbort(bool on)
{
    SetCancelRequested(on);
    if (CLeitchRenderer* renderer = Renderer())
        renderer->SetAbortEvent(on);
}

uint32_t CFrameBufferLeitch::GetBoardModel() const
{
    CLeitchRenderer* renderer = Renderer();
    return renderer && renderer->IsVexo2() ? kBoardIdVexo2 : kBoardIdVexo;
}

QString CFrameBufferLeitch::GetBoardType() const
{
    return GetVexoModelName(GetBoardModel());
}

bool CFrameBufferLeitch::GetSerialNumber(QString* text) const
{
    CLeitchRenderer* renderer = Renderer();
    LtvSystemInfo info{};
    info.size = sizeof info;
    if (!text || !renderer || Failed(renderer->Entries().GetSystemInfo(renderer->Handle(), &info)))
        return CSimulatedFrameBuffer::GetSerialNumber(text);
    info.serial[sizeof info.serial - 1] = '\0';
    *text = QString::fromLatin1(info.serial);
    return true;
}

bool CFrameBufferLeitch::HasVideoInput() const
{
    CLeitchRenderer* renderer = Renderer();
    LtvDeviceCaps caps{};
    caps.size = sizeof caps;
    return renderer && Succeeded(renderer->Entries().QueryDeviceCaps(renderer->Handle(), &caps)) && caps.inputs >= 1;
}

bool CFrameBufferLeitch::HasCapabilityB() const
{
    CLeitchRenderer* renderer = Renderer();
    return renderer && renderer->Entries().Has(CLtvDdrEntries::kSdiSetAncPassThrough);
}

void CFrameBufferLeitch::SetFeature(int32_t number, bool on)
{
    CSimulatedFrameBuffer::SetFeature(number, on);
    CLeitchRenderer* renderer = number == 0 ? Renderer() : nullptr;
    if (renderer && Failed(renderer->SetInputRouting(on)))
        CLogger::Instance().Log(3, "FB", "FB%d: the board's input routing was not %s", GetNumber(),
                                on ? "set" : "restored");
}

bool CFrameBufferLeitch::EraseAllBoards()
{
    CLtvDdrLibrary& library = CLtvDdrLibrary::Process();
    if (!library.IsLoaded())
        return true;
    // Boards open and close on the user-interface thread only, as this runs:
    // the renderers stay while they are cleared outside the map's lock.
    std::vector<CLeitchRenderer*> open;
    {
        LeitchBoardMap& map = LeitchBoards();
        std::lock_guard lock(map.lock);
        for (const auto& [board, renderer] : map.renderers)
            open.push_back(renderer.get());
    }
    bool erased = true;
    for (CLeitchRenderer* renderer : open)
        if (Failed(renderer->ClearFramestore(nullptr)))
            erased = false;
    // The family's plug-in erases every board the driver counts, open or not.
    IOutputPlugins* plugins = Service<IOutputPlugins>();
    const OutputPluginIdentity plugin =
        plugins ? plugins->FindPluginByTitle(QString::fromLatin1(kVexoFamilyTitle)) : OutputPluginIdentity();
    int32_t count = 0;
    if (plugin.IsNull() || Failed(library.QueryNumDevices(&count)))
        return erased;
    for (int32_t board = 0; board < count; ++board) {
        int32_t done = 0;
        if (!plugins->CallPlugin(plugin, QString::fromLatin1(kLeitchEraseMethod), {Variant::FromInt(board)}, &done) ||
            done == 0) {
            CLogger::Instance().Log(3, "FB", "The board's plug-in did not erase board %d", board);
            erased = false;
        }
    }
    return erased;
}

void CFrameBufferLeitch::CloseAllBoards()
{
    std::map<int32_t, std::unique_ptr<CLeitchRenderer>> closing;
    {
        LeitchBoardMap& map = LeitchBoards();
        std::lock_guard lock(map.lock);
        closing.swap(map.renderers);
    }
    // Outside the map's lock: a closing pipeline's last callbacks look the map up.
    closing.clear();
    CLtvDdrLibrary::Process().UnloadLeitchLibraries();
}

bool CFrameBufferLeitch::SwapBoard(CFrameBuffer* other)
{
    auto* board = dynamic_cast<CFrameBufferLeitch*>(other);
    // Only idle boards change hands: the pipelines call their owners while they play.
    if (!board || board == this || (GetOutputKind() & other->GetOutputKind() & kKind) == 0 || IsPlaying() ||
        board->IsPlaying())
        return false;
    const int32_t mine = GetBoardNum();
    SetBoardNum(board->GetBoardNum());
    board->SetBoardNum(mine);
    std::swap(m_open, board->m_open);
    for (CFrameBufferLeitch* buffer : {this, board}) {
        if (CLeitchRenderer* renderer = buffer->Renderer()) {
            renderer->SetOwner(buffer);
            renderer->SetCallback(
                [buffer](int32_t frame, int32_t code) { return buffer->OnRendererEvent(frame, code); });
        }
    }
    // As the board family does: the exchange is not reported as a success.
    return false;
}

bool CFrameBufferLeitch::GetVersion(QString* text) const
{
    std::string version;
    if (!text || Failed(CLtvDdrLibrary::Process().GetLtvDdrVersion(&version)))
        return false;
    *text = QString::fromStdString(version);
    return true;
}

bool CFrameBufferLeitch::SetBoardStandard(int32_t word)
{
    CLeitchRenderer* renderer = Renderer();
    const int32_t code = BoardCodeFromStandardWord(word);
    if (!renderer || code == -1)
        return false;
    int32_t current = 0;
    if (Succeeded(renderer->GetVideoStandard(&current)) && current == code)
        return true;
    return Succeeded(renderer->SetVideoStandard(code));
}

bool CFrameBufferLeitch::SetStandard(uint32_t word)
{
    if (!m_open)
        return CSimulatedFrameBuffer::SetStandard(word);
    if (!SetBoardStandard(static_cast<int32_t>(word)))
        return false;
    return CSimulatedFrameBuffer::SetStandard(word);
}

bool CFrameBufferLeitch::GetStandard(uint32_t* word) const
{
    CLeitchRenderer* renderer = Renderer();
    int32_t code = 0;
    if (!word || !renderer || Failed(renderer->GetVideoStandard(&code)))
        return CSimulatedFrameBuffer::GetStandard(word);
    const int32_t mapped = StandardWordFromBoardCode(code);
    if (mapped < 0)
        return false;
    *word = static_cast<uint32_t>(mapped);
    return true;
}

bool CFrameBufferLeitch::IsStandardSupported(int32_t number) const
{
    return number >= 0 && number <= 3;
}

bool CFrameBufferLeitch::IsHD() const
{
    CLeitchRenderer* renderer = Renderer();
    int32_t code = 0;
    VexoStandardInfo info;
    if (!renderer || Failed(renderer->GetVideoStandard(&code)) || !GetVexoStandardInfo(code, &info))
        return CSimulatedFrameBuffer::IsHD();
    return info.hd;
}

double CFrameBufferLeitch::GetFrameRate() const
{
    CLeitchRenderer* renderer = Renderer();
    int32_t code = 0;
    VexoStandardInfo info;
    if (!renderer || Failed(renderer->GetVideoStandard(&code)) || !GetVexoStandardInfo(code, &info))
        return CSimulatedFrameBuffer::GetFrameRate();
    return info.frameRate;
}

bool CFrameBufferLeitch::GetGenlock(int32_t* source) const
{
    CLeitchRenderer* renderer = Renderer();
    LtvGenlock record{};
    record.size = sizeof record;
    if (!source || !renderer || Failed(renderer->Entries().VideoGetGenlock(renderer->Handle(), &record)))
        return false;
    *source = SystemGenlockFromBoard(record.source);
    return true;
}

bool CFrameBufferLeitch::SetGenlock(int32_t source)
{
    CLeitchRenderer* renderer = Renderer();
    LtvGenlock record{};
    record.size = sizeof record;
    if (!renderer || Failed(renderer->Entries().VideoGetGenlock(renderer->Handle(), &record)))
        return false;
    record.source = BoardGenlockFromSystem(source);
    // The board refuses a source it does not have (-1).
    return Succeeded(renderer->Entries().VideoSetGenlock(renderer->Handle(), &record));
}

bool CFrameBufferLeitch::SetGenlockTiming(bool horizontal, int32_t value)
{
    CLeitchRenderer* renderer = Renderer();
    LtvGenlock record{};
    record.size = sizeof record;
    if (!renderer || Failed(renderer->Entries().VideoGetGenlock(renderer->Handle(), &record)))
        return false;
    (horizontal ? record.horizontalPhase : record.verticalPhase) = value;
    return Succeeded(renderer->Entries().VideoSetGenlock(renderer->Handle(), &record));
}

} // namespace orvia
