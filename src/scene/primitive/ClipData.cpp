#include "scene/primitive/ClipData.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/ClipDevices.h"
#include "scene/ports/ClipPlayGate.h"

namespace {

orvia::IClipDevices* Devices()
{
    return orvia::Service<orvia::IClipDevices>();
}

// The first record versions that hold each later field.
constexpr uint32_t kVersionWithDevice = 2;
constexpr uint32_t kVersionWithDelays = 3;
constexpr uint32_t kVersionWithLoopFrame = 4;
constexpr uint32_t kVersionWithFlagsWord = 5;

} // namespace

void CClipData::SetClip(int32_t port, const std::string& deviceLabel, int32_t inPoint, int32_t outPoint,
                        int32_t duration)
{
    m_port = port;
    m_deviceLabel = deviceLabel;
    m_inPoint = inPoint;
    m_outPoint = outPoint;
    m_duration = duration;
}

void CClipData::SetFlags(uint32_t mask, bool on)
{
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
}

bool CClipData::Cue() const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->Cue(*this);
}

bool CClipData::CueAt(int32_t offset) const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->CueAt(*this, offset);
}

// A playlist may hold clip plays back while it reads or cues its next
// line: then the clip is left alone, or only cued, and the play counts as done.
bool CClipData::Play(int32_t frame) const
{
    orvia::IClipDevices* devices = Devices();
    const orvia::IClipPlayGate* gate = orvia::Service<orvia::IClipPlayGate>();
    switch (gate ? gate->AnswerPlay() : orvia::ClipPlayAnswer::Play) {
    case orvia::ClipPlayAnswer::Skip: return true;
    case orvia::ClipPlayAnswer::CueOnly:
        if (devices)
            devices->Cue(*this);
        return true;
    case orvia::ClipPlayAnswer::Play: break;
    }
    return devices && devices->Play(*this, frame);
}

bool CClipData::PlayAt(int32_t frame) const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->PlayAt(*this, frame);
}

bool CClipData::PlayFrom(int32_t inPoint, int32_t count) const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->PlayFrom(*this, inPoint, count);
}

bool CClipData::Stop() const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->Stop(*this);
}

bool CClipData::RebuildFilterGraph() const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->RebuildFilterGraph(*this);
}

int32_t CClipData::GetChannel() const
{
    orvia::IClipDevices* devices = Devices();
    return devices ? devices->GetChannel(*this) : 1;
}

bool CClipData::IsPortOnline() const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->IsPortOnline(*this);
}

bool CClipData::IsPlayerBusy() const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->IsPlayerBusy(*this);
}

bool CClipData::IsClipPresent() const
{
    orvia::IClipDevices* devices = Devices();
    return devices && devices->IsClipPresent(*this);
}

orvia::HRESULT CClipData::LoadInternalPlayer() const
{
    orvia::IClipDevices* devices = Devices();
    return devices ? devices->LoadInternalPlayer(*this) : orvia::E_NOINTERFACE;
}

QString CClipData::GetLastError() const
{
    orvia::IClipDevices* devices = Devices();
    return devices ? devices->GetLastError(m_deviceName) : QString();
}

void CClipData::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << m_port << m_deviceLabel << m_inPoint << m_outPoint << m_duration << m_deviceName
       << m_clipName << m_flags << m_keyDelay << m_audioDelay << m_loopFrame;
}

void CClipData::Load(CArchive& ar)
{
    using orvia::archive::ReadDword;
    using orvia::archive::ReadLong;
    m_version = ReadDword(ar);
    m_port = ReadLong(ar);
    ar >> m_deviceLabel;
    m_inPoint = ReadLong(ar);
    m_outPoint = ReadLong(ar);
    m_duration = ReadLong(ar);
    m_keyDelay = 0;
    m_audioDelay = 0;
    m_loopFrame = 0;
    if (m_version < kVersionWithDevice) {
        m_deviceName = kRendererDevice;
        return;
    }
    ar >> m_deviceName >> m_clipName;
    if (m_version < kVersionWithFlagsWord) {
        SetFlags(kLoop, ReadDword(ar) != 0);
        SetFlags(kAudio, ReadDword(ar) != 0);
        SetFlags(kVideo, ReadDword(ar) != 0 || IsDevice(kBoardPlayerDevice));
    } else {
        m_flags = ReadDword(ar);
    }
    if (m_version >= kVersionWithDelays) {
        m_keyDelay = ReadLong(ar);
        m_audioDelay = ReadLong(ar);
    }
    if (m_version >= kVersionWithLoopFrame) {
        m_loopFrame = ReadLong(ar);
    }
}
