#pragma once

// CClipData: one clip as a clip device plays it: the device (by its
// registry name) and port, the clip on that device, the in and out points,
// how it plays (video, audio, loop) and its two delays and loop frame. A
// clip primitive owns one and drives its device through it; the device
// calls go to the clip devices' service (ports/ClipDevices.h) and fail
// without it.
//
// The clip record (a ".ccf" file's whole content, and the form in which a
// message embeds a clip), all numbers 32-bit little-endian, strings 8-bit
// archive strings:
//   version (always written as 5), port, device label, in point, out point,
//   duration, device name, clip name, flags, key delay, audio delay, loop
//   frame.
// Version 1 ends after the duration (the device is the renderer's, "Zarn");
// versions 2 to 4 hold three 32-bit booleans (loop, audio, video) in place
// of the flags word; key and audio delays from version 3, the loop frame
// from version 4. A later version reads as version 5.

#include "platform/dispatch/HResult.h"

#include <QString>

#include <cstdint>
#include <string>

class CArchive;

class CClipData
{
public:
    static constexpr uint32_t kRecordVersion = 5;
    // Flag bits.
    static constexpr uint32_t kVideo = 0x1;
    static constexpr uint32_t kAudio = 0x2;
    static constexpr uint32_t kLoop = 0x4;
    // An out point that runs to the clip's end.
    static constexpr int32_t kToEnd = -1;

    // Device names the clip code compares with.
    static constexpr const char* kBoardPlayerDevice = "Matrox";
    static constexpr const char* kClipServerDevice = "Quelta DDR";
    static constexpr const char* kAudioDevice = "Audio Hardware";
    static constexpr const char* kRendererDevice = "Zarn";

    const std::string& GetClipName() const { return m_clipName; }
    void SetClipName(const std::string& name) { m_clipName = name; }
    const std::string& GetDeviceName() const { return m_deviceName; }
    void SetDeviceName(const std::string& name) { m_deviceName = name; }
    const std::string& GetDeviceLabel() const { return m_deviceLabel; }
    bool IsDevice(const char* name) const { return m_deviceName == name; }

    void SetClip(int32_t port, const std::string& deviceLabel, int32_t inPoint, int32_t outPoint, int32_t duration);
    int32_t GetPort() const { return m_port; }
    int32_t GetInPoint() const { return m_inPoint; }
    int32_t GetOutPoint() const { return m_outPoint; }
    int32_t GetDuration() const { return m_duration; }
    int32_t GetKeyDelay() const { return m_keyDelay; }
    void SetKeyDelay(int32_t frames) { m_keyDelay = frames; }
    int32_t GetAudioDelay() const { return m_audioDelay; }
    void SetAudioDelay(int32_t frames) { m_audioDelay = frames; }
    int32_t GetLoopFrame() const { return m_loopFrame; }
    void SetLoopFrame(int32_t frame) { m_loopFrame = frame; }
    uint32_t GetVersion() const { return m_version; }

    uint32_t GetFlags() const { return m_flags; }
    // True when every bit of `mask` is set.
    bool TestFlags(uint32_t mask) const { return (m_flags & mask) == mask; }
    void SetFlags(uint32_t mask, bool on);
    bool GetVideo() const { return TestFlags(kVideo); }
    bool GetAudio() const { return TestFlags(kAudio); }
    bool GetLoop() const { return TestFlags(kLoop); }
    void SetLoop(bool on) { SetFlags(kLoop, on); }

    // Device calls (false, or the neutral answer, without a device).
    bool Cue() const;
    bool CueAt(int32_t offset) const;
    bool Play(int32_t frame) const;
    bool PlayAt(int32_t frame) const;
    bool PlayFrom(int32_t inPoint, int32_t count) const;
    bool Stop() const;
    // Has the device rebuild its playback graph (only the board's clip
    // player has one); false when nothing was rebuilt.
    bool RebuildFilterGraph() const;
    // 1 without a device.
    int32_t GetChannel() const;
    bool IsPortOnline() const;
    bool IsPlayerBusy() const;
    bool IsClipPresent() const;
    // E_NOINTERFACE without a device.
    orvia::HRESULT LoadInternalPlayer() const;
    QString GetLastError() const;

    // The clip record. A damaged record throws CArchiveException.
    void Serialize(CArchive& ar);

    bool operator==(const CClipData&) const = default;

private:
    void Load(CArchive& ar);

    uint32_t m_version = kRecordVersion;
    int32_t m_port = -1;
    std::string m_deviceLabel;
    std::string m_deviceName;
    int32_t m_inPoint = 0;
    int32_t m_outPoint = 0;
    int32_t m_duration = 0;
    std::string m_clipName;
    uint32_t m_flags = 0;
    int32_t m_keyDelay = 0;
    int32_t m_audioDelay = 0;
    int32_t m_loopFrame = 0;
};
