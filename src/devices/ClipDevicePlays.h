#pragma once

// CClipDevicePlays: the clip devices as clips drive them. Every call
// finds the clip's device by its device name in the registry and runs the
// fixed order of device calls: load, go to frame, play, stop. The clip-load
// status, one word for the service, records who loaded the device last:
//   0 the device holds the clip a clip loaded last,
//   1 the clip control panel loaded it,
//   2 the loaded clip is stale (the next play loads again; the start value),
//   3 the audio device plays for another owner.
// A load made while the status is not 0 tells the device so (flag 0x10).

#include "scene/ports/ClipDevices.h"

#include <atomic>

namespace orvia::devices {

class CAllHardware;
class CDeviceRegistry;

enum class ClipLoadStatus : int32_t
{
    Loaded = 0,
    PanelLoaded = 1,
    Stale = 2,
    AudioBusy = 3
};

class CClipDevicePlays final : public IClipDevices
{
public:
    explicit CClipDevicePlays(const CDeviceRegistry& registry);

    bool Cue(const CClipData& clip) override;
    bool CueAt(const CClipData& clip, int32_t offset) override;
    bool Play(const CClipData& clip, int32_t frame) override;
    bool PlayAt(const CClipData& clip, int32_t frame) override;
    bool PlayFrom(const CClipData& clip, int32_t inPoint, int32_t count) override;
    bool Stop(const CClipData& clip) override;
    int32_t GetChannel(const CClipData& clip) override;
    bool IsPortOnline(const CClipData& clip) override;
    bool IsPlayerBusy(const CClipData& clip) override;
    bool IsClipPresent(const CClipData& clip) override;
    QString GetLastError(const std::string& deviceName) override;
    HRESULT LoadInternalPlayer(const CClipData& clip) override;
    bool IsInPlayerChannel(const CClipData& clip, int32_t channel) override;
    bool IsServerPlaying() override;
    void PrepareServer() override;
    void SetServerInPoint(int32_t inPoint) override;

    // The main frame forgets the clip it kept for the board's player: the
    // clip control panel put another one there or stopped it.
    void ForgetLastCuedClip();

    ClipLoadStatus GetLoadStatus() const { return m_loadStatus.load(); }
    void SetLoadStatus(ClipLoadStatus status) { m_loadStatus.store(status); }

private:
    struct LoadRange
    {
        bool loop;
        int32_t inPoint;
        int32_t outPoint;
        int32_t startOffset;
        bool audioCheck;
    };

    CAllHardware* DeviceOf(const CClipData& clip) const;
    bool Load(CAllHardware& device, const CClipData& clip, const LoadRange& range);
    static LoadRange StoredRange(const CClipData& clip, int32_t startOffset, bool audioCheck);

    const CDeviceRegistry& m_registry;
    std::atomic<ClipLoadStatus> m_loadStatus{ClipLoadStatus::Stale};
};

} // namespace orvia::devices
