// The board-setup side of the output table: the "Board Configs\Board%d" key
// of one output for the pages that keep their own values beside the table's,
// an edited role table applied to the set of buffers, and the capability
// flags of an output.

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/manager/SdBoardSettings.h"
#include "output/ports/OutputClipDevices.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

namespace {

// The capability word of a frame buffer whose back-end adds nothing, and of
// the HD board family's mode (its board's extra bits).
constexpr uint32_t kBaseCapabilityFlags = 895;
constexpr uint32_t kHdCapabilityFlags = 895 | 0x7000;
constexpr int32_t kHdModeCode = 3072;

} // namespace

std::optional<QString> CFrameBufferMgr::OpenBoardConfigKey(int32_t n, bool create) const
{
    if (n < 0 || n > kOutputEntries)
        return std::nullopt;
    const QString key = QStringLiteral("Board Configs\\Board%1").arg(n);
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (!store.KeyExists(key)) {
        if (!create)
            return std::nullopt;
        store.CreateKey(key);
    }
    return key;
}

uint32_t CFrameBufferMgr::GetOutputCapabilityFlags(int32_t index) const
{
    // The buffers of this platform's kinds answer the base word (no back-end
    // here adds capability bits).
    if (index >= 0 && index < kOutputEntries && FindFrameBufferById(index))
        return kBaseCapabilityFlags;
    int32_t code = 0;
    if (GetOutputModeCode(index, &code) && code == kHdModeCode)
        return kHdCapabilityFlags;
    return kBaseCapabilityFlags;
}

bool CFrameBufferMgr::ApplyRoleTable(std::array<int32_t, 16>& pairs)
{
    bool changed = false;
    for (int32_t index = kOutputEntries - 1; index >= 0; --index) {
        const size_t slot = static_cast<size_t>(index);
        OutputEntry& entry = m_table[slot];
        const uint32_t asked = static_cast<uint32_t>(pairs[slot * 2]);
        const int32_t role = static_cast<int32_t>(asked & ~kRoleRecreate);
        const int32_t channel = pairs[slot * 2 + 1];
        if (CFrameBuffer* buffer = FindFrameBufferById(index)) {
            const bool downstreamChanged = ((role ^ entry.role) & kRoleDownstream) != 0;
            if (role == kRoleUnused || (asked & kRoleRecreate) != 0 || downstreamChanged) {
                CLogger::Instance().Log(3, "FB", "Output %d (FB%d) leaves for its new role %d", index,
                                        buffer->GetNumber(), role);
                DeleteFrameBuffer(buffer);
                changed = true;
            }
        }
        entry.role = role;
        entry.channel = channel;
        if (role == kRoleUnused || role == kRoleNone || FindFrameBufferById(index))
            continue;
        if (AttachFrameBufferForOutput(index)) {
            entry.selected = true;
            changed = true;
        } else {
            CLogger::Instance().Log(7, "FB", "Output %d cannot take the role %d: no frame buffer", index, role);
            entry.role = kRoleUnused;
            entry.channel = -1;
            pairs[slot * 2] = kRoleUnused;
            pairs[slot * 2 + 1] = -1;
        }
    }
    RenumberFrameBuffers();
    SelectFrameBuffer(1, true, true);
    // The outputs of the new table get (or lose) their views as shown now.
    if (m_outputViewsShown)
        ShowOutputViews(true);
    SaveBoardConfigs();
    return changed;
}

bool CFrameBufferMgr::InitializeBoards(const HardwareSettingsBlock& records)
{
    CLogger& log = CLogger::Instance();
    bool all = true;
    const int32_t last = GetLastFrameBufferNumber();
    for (int32_t n = 1; n <= last; ++n) {
        CFrameBuffer* buffer = FindFrameBuffer(n);
        if (!buffer)
            continue;
        const int32_t kind = buffer->GetOutputKind();
        log.Log(1, "SplashScreen", "Initializing %s Board %d", IsHDBoard(kind, buffer->GetBoardNum()) ? "HD" : "SD",
                buffer->GetBoardNum() + 1);
        const int32_t index = buffer->GetOutputIndex();
        if (index >= 0 && index < kOutputEntries)
            all = buffer->ApplyHardwareSettings(records[static_cast<size_t>(index)]) && all;
        else
            all = false;
        if (m_splashShown && (kind & kKindHd) != 0)
            buffer->ClearAllFrameBuffers();
    }
    log.Log(1, "SplashScreen", "Board Load Complete");
    return all;
}

bool CFrameBufferMgr::ApplyHardwareSettings()
{
    // The outputs' stored settings (a legacy configuration converted).
    InitializeBoards(LoadHardwareSettings(orvia::ServiceOrDefault<CRegistryStore>()));
    // The clip device is asked about its first port as the boards start.
    if (IOutputClipDevices* clips = Service<IOutputClipDevices>())
        clips->IsDeviceReady(1);
    return true;
}

} // namespace orvia
