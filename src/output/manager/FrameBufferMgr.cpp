#include "output/gpu/FrameBufferGpu.h"
#include "output/manager/FrameBufferMgr.h"

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/effectsboard/LtvDdrLibrary.h"
#include "output/effectsboard/framebuffer/FrameBufferLeitch.h"
#include "output/hdboard/FrameBufferSolvaneHD.h"
#include "output/hdboard/HdDriverLibrary.h"
#include "output/manager/BoardSwitches.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/manager/OutputStartupServices.h"
#include "output/external/ExternalLibrarySet.h"
#include "output/external/framebuffer/FrameBufferExternal.h"
#include "output/playout/SimulatedFrameBuffer.h"
#include "output/sdboard/FrameBufferKor.h"
#include "output/sdboard/SdBoardLibrary.h"
#include "output/ports/MainFrameOutputFlag.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputClipDevices.h"
#include "output/ports/OutputGpiManager.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/VideoCaptureDialog.h"
#include "platform/dispatch/Variant.h"
#include "scene/ports/PluginEvents.h"
#include "core/preferences/Preferences.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <map>
#include <vector>

namespace orvia {

namespace {

// Undoes the stereo pairs `buffer` is an eye of: the left eye's link to the
// right eye and the right eye's operation receiver.
void UnlinkFrameBufferStereoEyes(std::map<CFrameBuffer*, CFrameBuffer*>& leftEyes, CFrameBuffer* buffer)
{
    for (auto it = leftEyes.begin(); it != leftEyes.end();) {
        auto [right, left] = *it;
        if (right != buffer && left != buffer) {
            ++it;
            continue;
        }
        if (left->GetAlternateBuffer() == right)
            left->SetAlternateBuffer(nullptr);
        if (auto* eye = dynamic_cast<CFrameBufferLeitch*>(right))
            eye->StopOperationReceiver();
        it = leftEyes.erase(it);
    }
}

// The board groups in the order of the output table. Only the SD boards'
// library is built on this platform (or its simulated form): the other
// counts are 0.
struct BoardGroup
{
    int32_t kind;
    const char* name;
};
// The document's views: the scene they show leaves them.
constexpr uint32_t kHintSceneLeaves = 0x10011;
// The capability bits of a board that can take an AIR role (and its
// DOWNSTREAM form).
constexpr uint32_t kBoardCanAir = 0x10000;
constexpr uint32_t kBoardCanDownstream = 0x20000;
constexpr uint32_t kHintSceneChanged = 23;
// The automation event of a new current frame buffer (its number as the value).
constexpr int32_t kEventFrameBufferSelected = 15;
// The standard an SD board's frame buffer is made with (720x576).
constexpr int32_t kSdBoardStandard = 1;
// The standard an HD board's frame buffer is made with (1920x1080).
constexpr int32_t kHdBoardStandard = 2;
// An effects board's frame buffer starts at NTSC; it takes the board's own standard when it opens.
constexpr uint32_t kEffectsBoardStandard = 0;

// The output kinds of video hardware and the virtual output (8, 16, 32,
// 64, 128 and 256).
bool IsHardwareOutputKind(int32_t kind)
{
    switch (kind) {
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
    case 256:
        return true;
    default:
        return false;
    }
}

constexpr BoardGroup kBoardGroups[] = {
    {CFrameBufferMgr::kKindSd, "SD board"},
    {CFrameBufferMgr::kKindEffects, "effects board"},
    {CFrameBufferMgr::kKindExternal, "external device"},
    {CFrameBufferMgr::kKindHd, "HD board"},
    {CFrameBufferMgr::kKindGpu, "GPU output"},
};

int32_t BoardCount(int32_t kind)
{
    if (kind == CFrameBufferMgr::kKindSd)
        return CSdBoardLibrary::Process().CountBoards(SdBoardSettings::Read());
    if (kind == CFrameBufferMgr::kKindGpu)
        return CFrameBufferGpu::GetGpuOutputCount();
    if (kind == CFrameBufferMgr::kKindHd)
        return CHdDriverLibrary::Process().CountBoards(HdDriverSettings::Read());
    if (kind == CFrameBufferMgr::kKindEffects)
        return CLtvDdrLibrary::Process().CountVexoBoards(LtvDdrSettings::Read());
    // The outputs of the device libraries in "Plugins" (searched on this first question).
    if (CExternalLibrarySet* libraries = kind == CFrameBufferMgr::kKindExternal ? Service<CExternalLibrarySet>() : nullptr)
        return libraries->GetExternalOutputCount();
    return 0;
}

PrefInt VgeLockPreference(int32_t index)
{
    constexpr PrefInt kLocks[] = {PrefInt::Vge1Lock, PrefInt::Vge2Lock, PrefInt::Vge3Lock, PrefInt::Vge4Lock,
                                  PrefInt::Vge5Lock};
    return kLocks[index];
}

} // namespace

CFrameBufferMgr::CFrameBufferMgr(QStringList arguments) : m_arguments(std::move(arguments))
{
    if (const CPreferences* preferences = Service<CPreferences>()) {
        for (int32_t i = 0; i < kVgeLocks; ++i)
            m_vgeLocks[static_cast<size_t>(i)] = preferences->Get(VgeLockPreference(i));
        m_outputViewsShown = preferences->Get(PrefInt::DisplayAllFrameBuffers) != 0;
    }
    BuildOutputTable();
}

CFrameBufferMgr::~CFrameBufferMgr()
{
    // The GPIs stop asking this manager for its SD outputs.
    if (m_gpiBoardsHanded) {
        if (IOutputGpiManager* gpi = Service<IOutputGpiManager>())
            gpi->SetSdBoardList({});
    }
    SaveBoardConfigs();
    // Nothing the program put on the effects boards stays on air after it.
    if (!CFrameBufferLeitch::EraseAllBoards())
        CLogger::Instance().Log(3, "FB", "Not every effects board was erased");
    DestroyAllFrameBuffers();
    // The effects boards still open close, and their library goes.
    CFrameBufferLeitch::CloseAllBoards();
    if (IVideoCaptureDialog* dialog = m_captureDialogMade ? Service<IVideoCaptureDialog>() : nullptr)
        dialog->Destroy();
}

// ---- lookups ----

int32_t CFrameBufferMgr::GetCount() const
{
    std::lock_guard lock(m_mapLock);
    return static_cast<int32_t>(m_buffers.size());
}

CFrameBuffer* CFrameBufferMgr::FindFrameBuffer(int32_t number) const
{
    std::lock_guard lock(m_mapLock);
    const auto found = m_buffers.find(number);
    return found == m_buffers.end() ? nullptr : found->second;
}

ISceneOutput* CFrameBufferMgr::GetFrameBuffer(int32_t number) const
{
    return FindFrameBuffer(number);
}

CSceneGraph* CFrameBufferMgr::GetScene(int32_t number) const
{
    CFrameBuffer* buffer = FindFrameBuffer(number);
    return buffer ? buffer->GetScene() : nullptr;
}

CFrameBuffer* CFrameBufferMgr::FindFrameBufferById(int32_t outputIndex) const
{
    std::lock_guard lock(m_mapLock);
    for (const auto& [number, buffer] : m_buffers)
        if (buffer->GetOutputIndex() == outputIndex)
            return buffer;
    return nullptr;
}

CFrameBuffer* CFrameBufferMgr::FindFrameBufferByBoard(int32_t board, uint32_t kindMask) const
{
    std::lock_guard lock(m_mapLock);
    for (const auto& [number, buffer] : m_buffers)
        if ((static_cast<uint32_t>(buffer->GetOutputKind()) & kindMask) && buffer->GetBoardNum() == board)
            return buffer;
    return nullptr;
}

bool CFrameBufferMgr::HasOutputKind(uint32_t mask, int32_t number) const
{
    CFrameBuffer* buffer = FindFrameBuffer(number == -1 ? m_current : number);
    return buffer && (static_cast<uint32_t>(buffer->GetOutputKind()) & mask) != 0;
}

// ---- output table ----

int32_t CFrameBufferMgr::GetFrameBufferRole(int32_t index) const
{
    return index >= 0 && index <= kCanvasEntry ? m_table[static_cast<size_t>(index)].role : kRoleNone;
}

void CFrameBufferMgr::SetFrameBufferRole(int32_t index, int32_t role, int32_t channel)
{
    if (index < 0 || index > kCanvasEntry)
        return;
    m_table[static_cast<size_t>(index)].role = role;
    m_table[static_cast<size_t>(index)].channel = channel;
}

int32_t CFrameBufferMgr::CountPreviewOutputs() const
{
    return static_cast<int32_t>(std::count_if(m_table.begin(), m_table.begin() + kOutputEntries,
                                              [](const OutputEntry& e) { return IsPreviewRole(e.role); }));
}

int32_t CFrameBufferMgr::CountAirFrameBuffers() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < kOutputEntries; ++i)
        if (IsAirRole(m_table[static_cast<size_t>(i)].role) && FindFrameBufferById(i))
            ++count;
    return count;
}

CFrameBuffer* CFrameBufferMgr::FindAirFrameBuffer(int32_t channel) const
{
    for (int32_t i = 0; i < kOutputEntries; ++i) {
        const OutputEntry& e = m_table[static_cast<size_t>(i)];
        if (IsAirRole(e.role) && e.channel == channel)
            return FindFrameBufferById(i);
    }
    return nullptr;
}

CFrameBuffer* CFrameBufferMgr::GetPairedOutput(const CFrameBuffer& buffer) const
{
    const int32_t index = buffer.GetOutputIndex();
    const size_t entry = index >= 0 && index < kOutputEntries ? static_cast<size_t>(index) : kCanvasEntry;
    CFrameBuffer* paired = FindPreviewFrameBuffer(m_table[entry].channel);
    return paired == &buffer ? nullptr : paired;
}

bool CFrameBufferMgr::CanPreviewMessage(CFrameBuffer& buffer)
{
    constexpr int32_t kOfflineOutputKind = 1;
    if (GetCount() < 3)
        return false;
    CFrameBuffer* preview = GetPairedOutput(buffer);
    if (!preview || preview->GetOutputKind() == kOfflineOutputKind)
        return false;
    if (preview->GetWidth() != buffer.GetWidth() || preview->GetHeight() != buffer.GetHeight()) {
        buffer.SetErrorMessage(QStringLiteral("Cannot preview message: Resolution mismatch"));
        return false;
    }
    if (!buffer.PreviewTo(preview)) {
        buffer.SetErrorMessage(QStringLiteral("Cannot preview message: Transfer error"));
        return false;
    }
    return true;
}

CFrameBuffer* CFrameBufferMgr::FindPreviewFrameBuffer(int32_t channel) const
{
    for (int32_t i = 0; i < kOutputEntries; ++i) {
        const OutputEntry& e = m_table[static_cast<size_t>(i)];
        if (IsPreviewRole(e.role) && e.channel == channel)
            return FindFrameBufferById(i);
    }
    return nullptr;
}

int32_t CFrameBufferMgr::CountHardwareOutputs() const
{
    int32_t count = 0;
    for (const BoardGroup& group : kBoardGroups)
        count += BoardCount(group.kind);
    return count;
}

int32_t CFrameBufferMgr::CountVirtualOutputs() const
{
    const int32_t hardware = CountHardwareOutputs();
    if (hardware >= kOutputEntries)
        return 0;
    if (hardware >= 1 && !HasCreateVirtualOutputSwitch(m_arguments))
        return 0;
    return CFrameBufferVirtual::IsVirtualOutputAvailable() ? 1 : 0;
}

int32_t CFrameBufferMgr::GetOutputCount()
{
    if (m_outputCount < 0)
        m_outputCount = CountHardwareOutputs() + CountVirtualOutputs();
    return m_outputCount;
}

void CFrameBufferMgr::BuildOutputTable()
{
    size_t entry = 0;
    int32_t counts[5] = {};
    for (size_t g = 0; g < std::size(kBoardGroups); ++g) {
        counts[g] = BoardCount(kBoardGroups[g].kind);
        for (int32_t k = 0; k < counts[g] && entry < kOutputEntries; ++k)
            m_table[entry++].boardKind = kBoardGroups[g].kind;
    }
    CLogger::Instance().Log(1, "SplashScreen", "Found %d SD boards, %d SD/HD boards, %d External boards, %d SHD boards, %d GPU outputs",
                            counts[0], counts[1], counts[2], counts[3], counts[4]);
    const BoardSwitches switches = ReadBoardSwitches(m_arguments, counts[0], CountHardwareOutputs());
    m_boardsNamed = switches.named;
    for (int32_t i = 0; i < kOutputEntries; ++i)
        m_table[static_cast<size_t>(i)].selected = switches.selected[static_cast<size_t>(i)];
    ReadBoardConfigs();
    LimitRoles();
}

void CFrameBufferMgr::LimitRoles()
{
    int32_t air = 0;
    int32_t preview = 0;
    for (int32_t i = 0; i < kOutputEntries; ++i) {
        OutputEntry& e = m_table[static_cast<size_t>(i)];
        const int32_t role = StripRoleFlags(e.role);
        const bool isAir = IsAirRole(role) || role == kRole3DRight;
        const bool isPreview = role == kRolePreview;
        const int32_t before = isAir ? air : (isPreview ? preview : 0);
        air += isAir ? 1 : 0;
        preview += isPreview ? 1 : 0;
        if (before < 2 && (!m_boardsNamed || e.selected)) {
            e.selected = true;
        } else {
            e.selected = false;
            e.role = kRoleUnused;
            e.channel = 0;
        }
    }
}

bool CFrameBufferMgr::GetBoardKindAndIndex(int32_t index, int32_t* kind, int32_t* kindIndex) const
{
    if (index < 0 || index >= kOutputEntries)
        return false;
    const int32_t own = m_table[static_cast<size_t>(index)].boardKind;
    if (kind)
        *kind = own;
    if (kindIndex)
        *kindIndex = static_cast<int32_t>(
            std::count_if(m_table.begin(), m_table.begin() + index, [own](const OutputEntry& e) { return e.boardKind == own; }));
    return true;
}

uint32_t CFrameBufferMgr::GetBoardCapabilities(int32_t index) const
{
    if (index < 0 || index >= kOutputEntries)
        return 0;
    switch (m_table[static_cast<size_t>(index)].boardKind) {
    case 0: return 0;
    case kKindEffects: return 0x10203;
    case kKindGpu: return 0x10003;
    case kKindExternal: {
        // The host flags of the output the entry's external index names.
        CExternalLibrarySet* libraries = Service<CExternalLibrarySet>();
        int32_t external = 0;
        GetBoardKindAndIndex(index, nullptr, &external);
        return libraries ? libraries->GetExternalOutputFlags(external) : 1;
    }
    default: return 0x10001;
    }
}

bool CFrameBufferMgr::GetBoardDescription(int32_t index, QString* text) const
{
    int32_t kind = 0;
    int32_t kindIndex = 0;
    if (!text || !GetBoardKindAndIndex(index, &kind, &kindIndex) || kind == 0)
        return false;
    if (kind == kKindVirtual)
        *text = QStringLiteral("Virtual");
    else if (kind == kKindEffects)
        *text = QStringLiteral("Vexo/Vexo2 %1").arg(kindIndex + 1);
    else if (kind == kKindGpu)
        *text = CFrameBufferGpu::GetGpuOutputName(kindIndex);
    else if (CExternalLibrarySet* libraries = kind == kKindExternal ? Service<CExternalLibrarySet>() : nullptr)
        *text = libraries->GetExternalOutputName(kindIndex); // "<library> <output>"
    else
        *text = QStringLiteral("Device %1").arg(index);
    return true;
}

bool CFrameBufferMgr::GetOutputModeCode(int32_t index, int32_t* code) const
{
    int32_t kind = 0;
    if (!code || !GetBoardKindAndIndex(index, &kind, nullptr))
        return false;
    switch (kind) {
    case kKindVirtual: *code = 4095; return true;
    case kKindHd: *code = 3072; return true;
    case kKindGpu: return CFrameBufferGpu::GetGpuBoardTypeCode(index, code);
    default: return false; // reported by a device library this platform lacks
    }
}

int32_t CFrameBufferMgr::GetModeClass(int32_t code)
{
    switch (code) {
    case 4095:
    case 1936:
    case 2048:
    case 2304:
    case 2816: return 3;
    case 3072: return 27;
    case 2384: return 11;
    default: return 0;
    }
}

bool CFrameBufferMgr::IsWindowOutput(int32_t index) const
{
    int32_t kind = 0;
    return GetBoardKindAndIndex(index, &kind, nullptr) && (kind == kKindVirtual || kind == kKindGpu);
}

bool CFrameBufferMgr::IsHdBoard(int32_t index) const
{
    int32_t kind = 0;
    int32_t kindIndex = 0;
    if (!GetBoardKindAndIndex(index, &kind, &kindIndex))
        return false;
    return kind != 0 && IsHDBoard(kind, kindIndex); // kind 0: no board on this output
}

bool CFrameBufferMgr::IsHighDefinitionHeight(int32_t kind, int32_t board) const
{
    constexpr int32_t kSdLines = 576;
    CFrameBuffer* buffer = FindFrameBufferByBoard(board, static_cast<uint32_t>(kind));
    if (!buffer)
        buffer = FindFrameBuffer(0);
    if (!buffer)
        return false;
    CS raster;
    buffer->GetCS(&raster);
    return raster.height > kSdLines;
}

bool CFrameBufferMgr::IsHDBoard(int32_t kind, int32_t board) const
{
    switch (kind) {
    case kKindGpu: return false;
    case kKindExternal: return true;
    case kKindEffects:
    case kKindHd: return false; // the board's own capability and status bits: its library is absent
    default: return IsHighDefinitionHeight(kind, board);
    }
}

bool CFrameBufferMgr::IsSDBoard(int32_t kind, int32_t board) const
{
    switch (kind) {
    case kKindCanvas: {
        // A plain output window: its output entry's own answer.
        const CFrameBuffer* buffer = FindFrameBufferByBoard(board, static_cast<uint32_t>(kind));
        return buffer && buffer->GetOutputIndex() >= 0 && SupportsSd(buffer->GetOutputIndex());
    }
    case kKindSdLight:
    case kKindSd:
    case kKindVirtual:
    case kKindEffects:
    case kKindExternal: return true;
    case kKindHd: return true; // its HD status bit is clear: no library reports it set
    default: return false;
    }
}

bool CFrameBufferMgr::SupportsSd(int32_t index) const
{
    int32_t kind = 0;
    if (!GetBoardKindAndIndex(index, &kind, nullptr))
        return false;
    switch (kind) {
    case kKindSdLight:
    case kKindSd:
    case kKindVirtual:
    case kKindEffects:
    case kKindHd:
    case kKindExternal: return true;
    default: return false;
    }
}

// ---- the set of frame buffers ----

CFrameBuffer* CFrameBufferMgr::MakeFrameBuffer(int32_t kind)
{
    switch (kind) {
    // Without a board the buffer plays on the simulated output (paced).
    case kKindCanvas: return new CSimulatedFrameBuffer(this);
    case kKindVirtual: return new CFrameBufferVirtual(this, 2);
    case kKindSd: return new CFrameBufferKor(this, kSdBoardStandard, m_arguments);
    case kKindGpu: return new CFrameBufferGpu(this);
    case kKindHd: return new CFrameBufferSolvaneHD(this, kHdBoardStandard);
    case kKindEffects: return new CFrameBufferLeitch(this, kEffectsBoardStandard);
    case kKindExternal:
        if (CExternalLibrarySet* libraries = Service<CExternalLibrarySet>())
            return new CFrameBufferExternal(this, *libraries, CFrameBufferExternal::kDefaultStandard, false);
        return nullptr;
    default:
        CLogger::Instance().Log(3, "SplashScreen", "No frame buffer of kind %d: its device library is not present",
                                kind);
        return nullptr;
    }
}

int32_t CFrameBufferMgr::Register(CFrameBuffer* buffer)
{
    std::lock_guard lock(m_mapLock);
    const int32_t number = m_buffers.empty() ? 0 : m_buffers.rbegin()->first + 1;
    m_buffers[number] = buffer;
    buffer->SetNumber(number);
    return number;
}

CFrameBuffer* CFrameBufferMgr::AttachFrameBuffer(int32_t kind, int32_t openMode, const int32_t* board,
                                                 int32_t openArgument, const int32_t* outputIndex)
{
    if (outputIndex) {
        const int32_t role = GetFrameBufferRole(*outputIndex);
        const uint32_t needed = IsDownstreamRole(role) ? kBoardCanDownstream : kBoardCanAir;
        int32_t entryKind = 0;
        GetBoardKindAndIndex(*outputIndex, &entryKind, nullptr);
        if (entryKind != 0 && !(GetBoardCapabilities(*outputIndex) & needed))
            return nullptr;
    }
    if (GetCount() >= kMaxFrameBuffers)
        return nullptr;
    CFrameBuffer* buffer = MakeFrameBuffer(kind);
    if (!buffer)
        return nullptr;
    // A device-library output opens its downstream device for a downstream role.
    if (auto* external = kind == kKindExternal && outputIndex ? dynamic_cast<CFrameBufferExternal*>(buffer) : nullptr)
        external->SetDownstream(IsDownstreamRole(GetFrameBufferRole(*outputIndex)));
    if (openMode > 0) {
        if (!buffer->Open(openMode, board ? *board : 0, openArgument)) {
            delete buffer;
            return nullptr;
        }
        buffer->SetBoardNum(board ? *board : 0);
    }
    const int32_t number = Register(buffer);
    if (outputIndex)
        buffer->SetOutputIndex(*outputIndex);
    ApplyEntryAntialias(*buffer, outputIndex ? *outputIndex : -1);
    if (number != 0)
        CLogger::Instance().Log(1, "SplashScreen", "FB %d successfully attached to %s board %d", number,
                                qPrintable(buffer->GetBoardType()), board ? *board : buffer->GetBoardNum());
    m_current = number;
    buffer->AddSceneToPlayMap(true, 0, true);
    CLogger::Instance().Log(1, "SplashScreen", "Scene created for FB %d", number);
    return buffer;
}

CFrameBuffer* CFrameBufferMgr::AttachFrameBufferForOutput(int32_t outputIndex)
{
    int32_t kind = 0;
    int32_t kindIndex = 0;
    if (!GetBoardKindAndIndex(outputIndex, &kind, &kindIndex))
        return nullptr;
    return AttachFrameBuffer(kind, 1, &kindIndex, 0, &outputIndex);
}

int32_t CFrameBufferMgr::AttachCanvasFrameBuffer(int32_t openMode, const int32_t* board, int32_t openArgument)
{
    CFrameBuffer* buffer = AttachFrameBuffer(kKindCanvas, openMode, board, openArgument, nullptr);
    return buffer ? buffer->GetNumber() : -1;
}

bool CFrameBufferMgr::DeleteFrameBuffer(CFrameBuffer* buffer)
{
    if (!buffer)
        return false;
    if (buffer->IsPlaying())
        buffer->SetStopRequested(true);
    const bool wasCurrent = buffer->GetNumber() == m_current;
    buffer->DestroyView();
    {
        std::lock_guard lock(m_mapLock);
        for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it) {
            if (it->second == buffer) {
                m_buffers.erase(it);
                break;
            }
        }
    }
    UnlinkFrameBufferStereoEyes(m_leftEyes, buffer);
    delete buffer;
    if (wasCurrent || GetCount() == 1)
        SelectFrameBuffer(1, false, false);
    return true;
}

void CFrameBufferMgr::DestroyAllFrameBuffers()
{
    // Every output's play threads end before the first buffer goes: a play
    // may still draw from another buffer (its pair, its clone parent).
    ShutdownAllOutputs();
    std::map<int32_t, CFrameBuffer*> buffers;
    {
        std::lock_guard lock(m_mapLock);
        buffers.swap(m_buffers);
    }
    // No left eye hands a step to a right eye that is gone.
    for (auto& [number, buffer] : buffers)
        UnlinkFrameBufferStereoEyes(m_leftEyes, buffer);
    for (auto& [number, buffer] : buffers) {
        buffer->SetStopRequested(true);
        buffer->StopBuffer(false);
        delete buffer;
    }
    m_leftEyes.clear();
    m_current = -1;
}

void CFrameBufferMgr::StopAllOutputs()
{
    if (IOutputMainWindow* window = Service<IOutputMainWindow>())
        window->NotifyOutputsStopping();
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (!buffer)
            continue;
        buffer->SetStopRequested(true);
        buffer->Stop(true);
        buffer->SetStopRequested(false);
    }
}

int32_t CFrameBufferMgr::GetVgeLock(int32_t index) const
{
    return index >= 0 && index < kVgeLocks ? m_vgeLocks[static_cast<size_t>(index)] : 0;
}

void CFrameBufferMgr::RefreshVgeLocks()
{
    const CPreferences* preferences = Service<CPreferences>();
    if (!preferences)
        return;
    for (int32_t i = 0; i < kVgeLocks; ++i) {
        int32_t& lock = m_vgeLocks[static_cast<size_t>(i)];
        if (lock != preferences->Get(VgeLockPreference(i)))
            lock = 0;
    }
}

void CFrameBufferMgr::SetFrameRate(float rate)
{
    m_frameRate = rate;
    if (IOutputMainWindow* window = Service<IOutputMainWindow>())
        window->AnnounceFrameRate(rate);
}

float CFrameBufferMgr::SetFrameRateFromStandard(const CS* standard)
{
    if (standard)
        SetFrameRate(standard->frameRate);
    return m_frameRate;
}

// ---- board search ----

int32_t CFrameBufferMgr::SearchKind(int32_t kind, int32_t start, int32_t count)
{
    for (int32_t k = 0; k < count && start + k < kOutputEntries; ++k) {
        const int32_t index = start + k;
        if (!m_table[static_cast<size_t>(index)].selected)
            continue;
        if (!AttachFrameBuffer(kind, 1, &k, 0, &index))
            m_table[static_cast<size_t>(index)].selected = false;
    }
    return count;
}

int32_t CFrameBufferMgr::SearchVirtualOutputs(int32_t start)
{
    const int32_t count = CountVirtualOutputs();
    int32_t air = 0;
    for (int32_t i = 0; i < start && i < kOutputEntries; ++i)
        if (m_table[static_cast<size_t>(i)].selected && IsAirRole(m_table[static_cast<size_t>(i)].role))
            ++air;
    for (int32_t k = 0; k < count && start + k < kOutputEntries; ++k) {
        OutputEntry& e = m_table[static_cast<size_t>(start + k)];
        e.selected = true;
        e.boardKind = kKindVirtual;
        if (air >= 2)
            continue;
        e.role = kRoleAir;
        e.channel = air;
        const int32_t index = start + k;
        if (AttachFrameBuffer(kKindVirtual, 1, &k, 0, &index))
            ++air;
        else
            e.selected = false;
    }
    return count;
}

void CFrameBufferMgr::ReverseEffectsBoards()
{
    std::vector<CFrameBuffer*> boards;
    {
        std::lock_guard lock(m_mapLock);
        for (const auto& [number, buffer] : m_buffers)
            if (buffer->GetOutputKind() == kKindEffects)
                boards.push_back(buffer);
    }
    // The first output takes the last board, the second the one before, and so on.
    for (size_t i = 0, j = boards.size(); i + 1 < j; ++i, --j)
        boards[i]->SwapBoard(boards[j - 1]);
    if (boards.size() > 1)
        CLogger::Instance().Log(1, "SplashScreen", "Effects boards assigned in reverse order");
}

void CFrameBufferMgr::SearchBoards()
{
    // The locks the manager was made with belong to the outputs it had.
    m_vgeLocks.fill(0);
    // The canvas buffer is number 0 before any output is numbered.
    if (GetCount() == 0)
        AttachCanvasFrameBuffer(0, nullptr, 0);
    int32_t index = 0;
    for (const BoardGroup& group : kBoardGroups) {
        const int32_t count = BoardCount(group.kind);
        if (count == 0)
            CLogger::Instance().Log(1, "SplashScreen", "No %s library on this machine: no %s outputs", group.name,
                                    group.name);
        index += SearchKind(group.kind, index, count);
        if (group.kind == kKindEffects && CFrameBufferLeitch::IsReverseAssignmentSet())
            ReverseEffectsBoards();
    }
    CLogger::Instance().Log(1, "SplashScreen", "Creating Virtual Output FB(s)...");
    index += SearchVirtualOutputs(index);
    for (int32_t i = index; i < kOutputEntries; ++i) {
        m_table[static_cast<size_t>(i)].selected = false;
        m_table[static_cast<size_t>(i)].role = kRoleUnused;
        m_table[static_cast<size_t>(i)].channel = -1;
    }
    PairStereoOutputs();
    RenumberFrameBuffers();
    SaveBoardConfigs();
    if (m_outputViewsShown)
        ShowOutputViews(true);
    StartGpiManager();
    // The stored default cut effects go to every output, the virtual one
    // too (counting the hardware outputs only would leave a machine without
    // boards with the effects it saved never read back).
    COutputStartupServices(*this).LoadDefaultCutEffects(true, -1);
    ApplyHardwareSettings();
    SelectFrameBuffer(1, true, true);
    CLogger::Instance().Log(1, "SplashScreen", "Hardware initialization completed");
}

void CFrameBufferMgr::StartGpiManager()
{
    IOutputGpiManager* gpi = Service<IOutputGpiManager>();
    if (!gpi || gpi->Exists())
        return;
    // The SD boards' GPIs come first, reported by their board library.
    m_gpiBoardsHanded = true;
    gpi->SetSdBoardList([this] {
        std::vector<CFrameBufferKor*> boards;
        std::lock_guard lock(m_mapLock);
        for (const auto& [number, buffer] : m_buffers)
            if (auto* board = dynamic_cast<CFrameBufferKor*>(buffer))
                boards.push_back(board);
        return boards;
    });
    CLogger& log = CLogger::Instance();
    log.Log(1, "SplashScreen", "Searching for GPI devices...");
    log.Log(1, "SplashScreen", gpi->Create(CountHardwareOutputs()) ? "GPI initialization complete"
                                                                   : "GPI initialization FAILED!");
}

CFrameBuffer* CFrameBufferMgr::GetStereoPartner(const CFrameBuffer& buffer) const
{
    // The left eye it follows first, then a right eye that follows it.
    const auto master = m_leftEyes.find(const_cast<CFrameBuffer*>(&buffer));
    if (master != m_leftEyes.end())
        return master->second;
    for (const auto& [right, left] : m_leftEyes) {
        if (left == &buffer)
            return right;
    }
    return nullptr;
}

bool CFrameBufferMgr::PairStereoOutputs()
{
    // The pairs are made again from the roles.
    while (!m_leftEyes.empty())
        UnlinkFrameBufferStereoEyes(m_leftEyes, m_leftEyes.begin()->first);
    std::vector<CFrameBuffer*> air;
    std::vector<CFrameBuffer*> preview;
    CFrameBuffer* left = nullptr;
    CFrameBuffer* right = nullptr;
    for (int32_t n = 1; n < GetCount(); ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (!buffer || buffer->GetOutputIndex() < 0)
            continue;
        const int32_t role = StripRoleFlags(GetFrameBufferRole(buffer->GetOutputIndex()));
        if (role == kRoleAir || role == kRole3D || role == kRole3DLeft || role == kRole3DRight)
            air.push_back(buffer);
        if (role == kRolePreview)
            preview.push_back(buffer);
        if (role == kRole3DLeft)
            left = buffer;
        if (role == kRole3DRight)
            right = buffer;
    }
    if (air.size() != 1) {
        if (left && right) {
            m_leftEyes[right] = left;
            // The left eye's play hands its steps to the right eye, whose
            // receiver carries them out on its own thread.
            left->SetAlternateBuffer(right);
            if (auto* eye = dynamic_cast<CFrameBufferLeitch*>(right))
                eye->StartOperationReceiver();
        }
        return true;
    }
    OutputEntry& only = m_table[static_cast<size_t>(air.front()->GetOutputIndex())];
    const int32_t role = StripRoleFlags(only.role);
    if (role == kRole3DLeft || role == kRole3DRight)
        only.role = (only.role & kRoleDownstream) | kRoleAir;
    only.channel = 0;
    if (preview.size() == 1) {
        m_table[static_cast<size_t>(preview.front()->GetOutputIndex())].channel = 0;
    } else if (preview.size() >= 2) {
        OutputEntry& second = m_table[static_cast<size_t>(preview[1]->GetOutputIndex())];
        second.role = kRoleUnused;
        second.channel = -1;
        DeleteFrameBuffer(preview[1]);
    }
    return true;
}

void CFrameBufferMgr::RenumberFrameBuffers()
{
    // The new number of the buffer that was current.
    int32_t remembered = m_current;
    {
        std::lock_guard lock(m_mapLock);
        std::vector<CFrameBuffer*> others;
        std::vector<CFrameBuffer*> previews;
        for (auto it = m_buffers.begin(); it != m_buffers.end();) {
            CFrameBuffer* buffer = it->second;
            if (buffer->GetOutputIndex() < 0) {
                ++it;
                continue;
            }
            (IsPreviewRole(m_table[static_cast<size_t>(buffer->GetOutputIndex())].role) ? previews : others)
                .push_back(buffer);
            it = m_buffers.erase(it);
        }
        auto byChannel = [this](CFrameBuffer* a, CFrameBuffer* b) {
            return m_table[static_cast<size_t>(a->GetOutputIndex())].channel <
                   m_table[static_cast<size_t>(b->GetOutputIndex())].channel;
        };
        std::stable_sort(others.begin(), others.end(), byChannel);
        std::stable_sort(previews.begin(), previews.end(), byChannel);
        int32_t n = 1;
        for (CFrameBuffer* buffer : others) {
            m_table[static_cast<size_t>(buffer->GetOutputIndex())].channel = n - 1;
            if (buffer->GetNumber() == m_current)
                remembered = n;
            if (buffer->GetNumber() != n)
                buffer->SetNumber(n);
            m_buffers[n++] = buffer;
        }
        for (CFrameBuffer* buffer : previews) {
            if (buffer->GetNumber() == m_current)
                remembered = n;
            if (buffer->GetNumber() != n)
                buffer->SetNumber(n);
            m_buffers[n++] = buffer;
        }
    }
    ChangeFrameBufferViews(remembered, m_current);
}

// ---- current frame buffer ----

void CFrameBufferMgr::SetCurrentFrameBuffer(int32_t number)
{
    const int32_t old = m_current;
    m_current = number;
    ChangeFrameBufferViews(old, number);
}

void CFrameBufferMgr::ChangeFrameBufferViews(int32_t from, int32_t to)
{
    if (from == to)
        return;
    CLogger::Instance().Log(3, "Main", "Changing from FB%d to FB%d", from, to);
    CFrameBuffer* left = FindFrameBuffer(from);
    CFrameBuffer* next = FindFrameBuffer(to);
    IOutputCanvasView* nextView = next ? next->GetCanvasView() : nullptr;
    if (left) {
        // A playback draws with the canvas view: it ends before the view moves.
        if (left->IsCanvasPlayActive() || left->IsCanvasThreadBusy())
            left->SuspendPlayThread();
        left->SetCanvasView(nextView == m_documentView ? nullptr : nextView);
        // The view that moved to it shows it now.
        if (nextView && nextView != m_documentView) {
            nextView->ShowFrameBuffer(*left);
            nextView->Invalidate();
        }
        // The main window follows the current buffer's plays only.
        left->SetMainReportOff(true);
        // It keeps the main window's output flag as it was while it was current.
        const IMainFrameOutputFlag* mainFrame = Service<IMainFrameOutputFlag>();
        left->SetMainOutputFlag(mainFrame && mainFrame->GetOutputFlag());
    }
    if (next) {
        next->SetMainReportOff(false);
        if (m_documentView)
            next->SetCanvasView(m_documentView);
    }
}

bool CFrameBufferMgr::IsSelectable(int32_t number) const
{
    CFrameBuffer* buffer = FindFrameBuffer(number);
    if (!buffer || m_selectionHold)
        return true; // the search stops on a missing number or while held
    const int32_t index = buffer->GetOutputIndex();
    const bool preview = index >= 0 && IsPreviewRole(GetFrameBufferRole(index));
    return !preview && m_leftEyes.find(buffer) == m_leftEyes.end();
}

int32_t CFrameBufferMgr::SelectFrameBuffer(int32_t number, bool notify, bool activate)
{
    const int32_t count = GetCount();
    const int32_t last = count - 1;
    int32_t target = number;
    if (count == 1) {
        target = 0;
    } else {
        bool found = false;
        for (int32_t n = number; n <= last && !found; ++n)
            if (IsSelectable(n)) {
                target = n;
                found = true;
            }
        for (int32_t n = 1; n < number && !found; ++n)
            if (IsSelectable(n)) {
                target = n;
                found = true;
            }
        if (!found)
            target = number <= 1 ? 1 : number;
    }
    // The clip control panel follows the selection.
    if (IOutputClipDevices* clips = notify ? Service<IOutputClipDevices>() : nullptr)
        clips->SetCurrentFrameBuffer(target);
    // The canvas view's hold flag is let go while the selection runs and
    // given back after it; its pending marker names the buffer that was
    // current.
    IOutputCanvasView* canvasView = m_documentView;
    const bool held = canvasView && canvasView->GetHoldFlag();
    if (canvasView) {
        canvasView->SetPendingFrameBuffer(true, m_current);
        canvasView->SetHoldFlag(false);
    }
    const int32_t old = m_current;
    m_current = target;
    ChangeFrameBufferViews(old, target);
    // The document's side (without a document attached the buffer is made
    // current all the same: the views follow it through the manager).
    if (m_document && m_canvasView) {
        if (notify)
            m_document->NotifyViews(kHintSceneLeaves, GetCurrentScene(), nullptr);
        ActivateScene(notify, activate);
        // The output flag belongs to the buffer that was current: the main
        // frame lets it go with the switch, unless the view held it.
        if (IMainFrameOutputFlag* mainFrame = Service<IMainFrameOutputFlag>();
            !held && mainFrame && mainFrame->GetOutputFlag())
            mainFrame->ClearOutputFlag();
        // A hardware output that follows the selection and stands still is
        // what the view waits for now.
        if (CFrameBuffer* current = GetCurrentFrameBuffer(); canvasView && current && m_followCurrent
            && IsHardwareOutputKind(current->GetOutputKind()) && !current->IsPlaying())
            canvasView->SetPendingFrameBuffer(false, m_current);
        m_document->NotifyViews(kHintSceneChanged, GetCurrentScene(), nullptr);
        if (IPluginEvents* events = Service<IPluginEvents>()) {
            const CFrameBuffer* current = GetCurrentFrameBuffer();
            events->FireEventEx(kEventFrameBufferSelected, Variant::FromI4(current ? current->GetNumber() : 0));
        }
    }
    if (canvasView)
        canvasView->SetHoldFlag(held);
    return 0;
}

// ---- IFrameBufferManager start-up and shutdown ----

void CFrameBufferMgr::StartFrameBuffers()
{
    if (GetCount() == 0)
        AttachCanvasFrameBuffer(0, nullptr, 0);
}

void CFrameBufferMgr::SetupGpu() {}

void CFrameBufferMgr::Init3D()
{
    SelectFrameBuffer(GetCount() > 1 ? 1 : 0, true, true);
    // What the first play of each virtual output would otherwise make
    // between the read key and its first frame.
    std::vector<CFrameBufferVirtual*> outputs;
    {
        std::lock_guard lock(m_mapLock);
        for (const auto& entry : m_buffers) {
            if (auto* output = dynamic_cast<CFrameBufferVirtual*>(entry.second))
                outputs.push_back(output);
        }
    }
    for (CFrameBufferVirtual* output : outputs) {
        output->PrepareSharedFrames();
        output->WarmUpPictureUploads();
    }
}

void CFrameBufferMgr::StopAll()
{
    StopAllOutputs();
}

void CFrameBufferMgr::DeleteAll()
{
    DestroyAllFrameBuffers();
}

} // namespace orvia
