// CClockTimer: the clock/timer record after the text window record
// (little-endian): DWORD version 6; the value record (with the format);
// the twelve action records; DWORD (flags & 0xFFFF) | (justification << 16);
// DWORD anim state, anim frame, anim field; DWORD period (ms); the alarm as
// an archive string and a DWORD kind (0 none, 1 sound, 2 GPI).
//
// Records of older versions carried the clock's in and out animations in
// a form this program does not read; they are refused as a bad schema, as
// are records of newer versions.

#include "objects2d/clocks/ClockTimer.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/dispatch/Variant.h"
#include "scene/ports/SceneOutput.h"

namespace {

[[noreturn]] void Refuse(const CArchive& ar, int cause, const char* detail)
{
    throw CArchiveException(cause, ar.m_strFileName, QString::fromLatin1(detail));
}

} // namespace

void CClockTimer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The glyphs the text can hold are cached, and the window stores no text.
        PrecacheGlyphs();
        CWindow2D::Serialize(ar);
        SerializeOwn(ar);
        return;
    }
    CWindow2D::Serialize(ar);
    LoadOwn(ar);
    AfterLoad();
}

void CClockTimer::SerializeOwn(CArchive& ar)
{
    ar << kRecordVersion;
    m_pValue->Serialize(ar);
    for (auto& action : m_apActions)
        action->Serialize(ar);
    const uint32_t justify = static_cast<uint32_t>(GetStoredJustify());
    ar << ((m_nFlags.load() & 0xFFFFu) | (justify << 16));
    ar << static_cast<uint32_t>(m_nAnimState.load()) << static_cast<uint32_t>(m_nAnimFrame.load())
       << static_cast<uint32_t>(m_nAnimField.load()) << static_cast<uint32_t>(m_nRefreshMs);
    const int32_t alarmKind = m_nAlarmGpi >= 0 ? kAlarmGpi : (m_bAlarmIsSound ? kAlarmSound : kAlarmNone);
    ar << GetAlarmText().toStdString() << static_cast<uint32_t>(alarmKind);
}

void CClockTimer::LoadOwn(CArchive& ar)
{
    // The value follows the kind the window record gave.
    if (!SetValueKind(GetKind()))
        Refuse(ar, CArchiveException::badClass, "a clock or timer record of a window that is no clock or timer");
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version != kRecordVersion)
        Refuse(ar, CArchiveException::badSchema, "a clock or timer record of a version this program does not read");
    m_pValue->Serialize(ar);
    for (auto& action : m_apActions)
        action->Serialize(ar);
    const uint32_t flagWord = orvia::archive::ReadDword(ar);
    const int32_t animState = orvia::archive::ReadLong(ar);
    const int32_t animFrame = orvia::archive::ReadLong(ar);
    const int32_t animField = orvia::archive::ReadLong(ar);
    const int32_t refreshMs = orvia::archive::ReadLong(ar);
    std::string alarmText;
    ar >> alarmText;
    const int32_t alarmKind = orvia::archive::ReadLong(ar);
    m_nFlags.store(flagWord & 0xFFFFu);
    SetInternalProperty(QString::fromLatin1(kJustifyProperty), orvia::Variant::FromI4(static_cast<int32_t>(flagWord >> 16)),
                        0);
    m_nAnimState.store(animState >= kAnimNone && animState <= kAnimOutDone ? animState : kAnimNone);
    m_nAnimFrame.store(animFrame);
    m_nAnimField.store(animField);
    m_nRefreshMs = refreshMs;
    SetAlarm(QString::fromStdString(alarmText), alarmKind);
}

void CClockTimer::AfterLoad()
{
    EnsureUniqueName();
    AssignActionGpis();
    // A loaded clock starts stopped and shows only on an output on air.
    ClearFlag(kRunning | kLive | kHiddenByAction | kAnimating);
    orvia::ISceneOutput* output = GetFrameBuffer();
    if (!output || !output->IsPlaying())
        ClearFlag(kShown);
    double reference = 0.0;
    if (IsGlobalTimer() && FindGlobalStart(NodeName(), &reference))
        Start(0.0);
}
