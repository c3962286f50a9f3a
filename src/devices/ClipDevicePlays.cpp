#include "devices/ClipDevicePlays.h"

#include "devices/AllHardware.h"
#include "devices/DeviceNames.h"
#include "devices/DeviceRegistry.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/primitive/ClipData.h"

namespace orvia::devices {

namespace {

// Added to the load flags when the device may hold a stale clip.
constexpr int32_t kReloadAfterFailedLoad = 0x10;
// The owner number of a clip that no scene playback owns.
constexpr int32_t kNoOwner = -1;
constexpr int32_t kLoadedRange = -1;
constexpr int32_t kOneChannel = 1;

// The number of the scene playback that owns the clip, which the audio
// device compares with the owner of its sound. Clips carry no owner
// number of their own: every clip is no owner's.
int32_t OwnerNumber(const CClipData& clip)
{
    (void)clip;
    return kNoOwner;
}

} // namespace

CClipDevicePlays::CClipDevicePlays(const CDeviceRegistry& registry) : m_registry(registry)
{
}

CAllHardware* CClipDevicePlays::DeviceOf(const CClipData& clip) const
{
    return m_registry.FindDevice(clip.GetDeviceName());
}

CClipDevicePlays::LoadRange CClipDevicePlays::StoredRange(const CClipData& clip, int32_t startOffset,
                                                              bool audioCheck)
{
    return {clip.GetLoop(), clip.GetInPoint(), clip.GetOutPoint(), startOffset, audioCheck};
}

bool CClipDevicePlays::Load(CAllHardware& device, const CClipData& clip, const LoadRange& range)
{
    int32_t flags = MakeClipFlags(clip.GetAudio(), clip.GetVideo(), range.loop);
    if (m_loadStatus.load() != ClipLoadStatus::Loaded)
        flags |= kReloadAfterFailedLoad;
    const int32_t owner = OwnerNumber(clip);
    if (device.IsAudioDevice() && range.audioCheck) {
        // The owner's own sound is stopped in place of a second load; a
        // sound of another owner keeps the device.
        if (owner != kNoOwner && device.IsCurrentOwner(owner)) {
            device.Stop(clip.GetPort());
            return true;
        }
        if (device.IsPlaying()) {
            m_loadStatus.store(ClipLoadStatus::AudioBusy);
            return false;
        }
    }
    if (!device.Load(clip.GetPort(), clip.GetClipName(), flags, range.inPoint, range.outPoint, range.startOffset,
                     clip.GetKeyDelay(), clip.GetAudioDelay())) {
        m_loadStatus.store(ClipLoadStatus::Stale);
        return false;
    }
    if (device.IsAudioDevice())
        device.SetCurrentOwner(owner);
    m_loadStatus.store(ClipLoadStatus::Loaded);
    return true;
}

bool CClipDevicePlays::Cue(const CClipData& clip)
{
    CAllHardware* device = DeviceOf(clip);
    if (!device)
        return false;
    if (IsBoardPlayerDevice(clip.GetDeviceName())) {
        if (m_loadStatus.load() != ClipLoadStatus::Loaded || !device->IsScrubbing())
            return false;
        return device->GoTo(clip.GetPort(), 0);
    }
    Load(*device, clip, StoredRange(clip, 0, false));
    return device->GoTo(clip.GetPort(), clip.GetInPoint());
}

bool CClipDevicePlays::CueAt(const CClipData& clip, int32_t offset)
{
    CAllHardware* device = DeviceOf(clip);
    if (!device)
        return false;
    if (IsBoardPlayerDevice(clip.GetDeviceName())) {
        if (m_loadStatus.load() != ClipLoadStatus::Loaded && offset != kLoadedRange)
            return false;
        return offset == kLoadedRange && device->GoTo(clip.GetPort(), 0);
    }
    Load(*device, clip, StoredRange(clip, 0, true));
    // A stale or busy device has nothing to position: the clip loads again
    // on its play.
    const ClipLoadStatus status = m_loadStatus.load();
    if (status == ClipLoadStatus::Stale || status == ClipLoadStatus::AudioBusy)
        return true;
    return device->GoTo(clip.GetPort(), clip.GetInPoint() + offset);
}

bool CClipDevicePlays::Play(const CClipData& clip, int32_t frame)
{
    CAllHardware* device = DeviceOf(clip);
    if (!device)
        return false;
    if (m_loadStatus.load() != ClipLoadStatus::Loaded || !device->KeepsLoadedClip())
        Load(*device, clip, StoredRange(clip, 0, false));
    const std::string& name = clip.GetDeviceName();
    if (IsClipServerDevice(name) && clip.GetLoop())
        return device->Play(clip.GetPort(), clip.GetInPoint(), clip.GetOutPoint(), frame, true);
    if (IsEmbeddedAudioDevice(name)) {
        // The clip's port numbers the HD outputs from 1, as its load and the
        // panel's lines do; its channel counts them from 0, and the device
        // plays channel + 1 (the first output for channel 0 and below).
        const int32_t channel = clip.GetPort() - 1;
        return device->Play(channel > 0 ? channel + 1 : kOneChannel, kLoadedRange, kLoadedRange, frame, false);
    }
    return device->Play(clip.GetPort() > 0 ? clip.GetPort() : 0, kLoadedRange, kLoadedRange, frame, false);
}

bool CClipDevicePlays::PlayAt(const CClipData& clip, int32_t frame)
{
    CAllHardware* device = DeviceOf(clip);
    return device && device->Play(clip.GetPort(), clip.GetInPoint(), clip.GetOutPoint(), frame, clip.GetLoop());
}

bool CClipDevicePlays::PlayFrom(const CClipData& clip, int32_t inPoint, int32_t count)
{
    CAllHardware* device = DeviceOf(clip);
    if (!device)
        return false;
    const int32_t from = inPoint == kLoadedRange ? clip.GetInPoint() : inPoint;
    const int32_t to = count == 0 ? clip.GetOutPoint() : from + count - 1;
    if (!Load(*device, clip, {false, from, to, 0, false}))
        return false;
    return device->Play(clip.GetPort(), from, to, 0, false);
}

bool CClipDevicePlays::Stop(const CClipData& clip)
{
    CAllHardware* device = DeviceOf(clip);
    return device && device->Stop(clip.GetPort());
}

int32_t CClipDevicePlays::GetChannel(const CClipData& clip)
{
    CAllHardware* device = DeviceOf(clip);
    return device ? device->ActiveBoard(clip.GetPort()) : kOneChannel;
}

bool CClipDevicePlays::IsPortOnline(const CClipData& clip)
{
    CAllHardware* device = DeviceOf(clip);
    return device && device->Connected(clip.GetPort());
}

bool CClipDevicePlays::IsPlayerBusy(const CClipData& clip)
{
    CAllHardware* device = DeviceOf(clip);
    return device && IsBoardPlayerDevice(clip.GetDeviceName()) && device->IsPlaying();
}

bool CClipDevicePlays::IsClipPresent(const CClipData& clip)
{
    CAllHardware* device = DeviceOf(clip);
    return device && device->Connected(clip.GetPort()) && device->ClipExists(clip.GetClipName()) == 1;
}

QString CClipDevicePlays::GetLastError(const std::string& deviceName)
{
    CAllHardware* device = m_registry.FindDevice(deviceName);
    return device ? device->GetErrorText() : QString();
}

HRESULT CClipDevicePlays::LoadInternalPlayer(const CClipData& clip)
{
    // The internal player is the board clip player's software form, which
    // comes with the clip server's devices.
    (void)clip;
    return E_NOINTERFACE;
}

// The main frame keeps what each player channel was last given; the clip
// asking is recorded there in the same step.
bool CClipDevicePlays::IsInPlayerChannel(const CClipData& clip, int32_t channel)
{
    CMainFrame* frame = Service<CMainFrame>();
    return frame && frame->IsSameLoopingClip(&clip, channel, true);
}

void CClipDevicePlays::ForgetLastCuedClip()
{
    if (CMainFrame* frame = Service<CMainFrame>())
        frame->IsSameLoopingClip(nullptr, 0, true);
}

bool CClipDevicePlays::IsServerPlaying()
{
    CAllHardware* server = m_registry.GetDevice(DeviceKind::ClipServer);
    return server && server->IsPlaying();
}

// A connected server gets its channel and mode set again; one that is not
// connected is connected anew.
void CClipDevicePlays::PrepareServer()
{
    CAllHardware* server = m_registry.GetDevice(DeviceKind::ClipServer);
    if (!server)
        return;
    if (server->Connected(0))
        server->SelectChannelAndMode();
    else
        server->Reconnect();
}

void CClipDevicePlays::SetServerInPoint(int32_t inPoint)
{
    if (CAllHardware* server = m_registry.GetDevice(DeviceKind::ClipServer))
        server->WaitForTimeCode(0, 0, inPoint);
}

} // namespace orvia::devices
