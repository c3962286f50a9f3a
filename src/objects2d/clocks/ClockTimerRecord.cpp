// CClockTimer: the clock/timer record after the text window record
// (little-endian): DWORD version 6; the value record (with the format);
// the twelve action records; DWORD (flags & 0xFFFF) | (justification << 16);
// DWORD anim state, anim frame, anim field; DWORD period (ms); the alarm as
// an archive string and a DWORD kind (0 none, 1 sound, 2 GPI).
//
// Older records are read too: versions 1 to 5 carry, after the action
// records, a BYTE (non-zero: the out animation) and a transformation record
// of the clock's own animation ("Clock In" or "Clock Out"), which is made
// on the node; version 2 has no flag word; before version 4 the period word
// was stored doubled; before version 5 there is no alarm. Newer versions
// are refused as a bad schema.

#include "objects2d/clocks/ClockTimer.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/dispatch/Variant.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"

#include <memory>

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
    // A start value applied from outside belongs to this run, not the message.
    ar << ((m_nFlags.load() & 0xFFFFu & ~static_cast<uint32_t>(kStartApplied)) | (justify << 16));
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
    if (version < 1 || version > kRecordVersion)
        Refuse(ar, CArchiveException::badSchema, "a clock or timer record of a version this program does not read");
    m_pValue->Serialize(ar);
    for (auto& action : m_apActions)
        action->Serialize(ar);
    if (version < 6)
        LoadOldAnimation(ar);
    const bool hasFlagWord = version != 2;
    const uint32_t flagWord = hasFlagWord ? orvia::archive::ReadDword(ar) : 0u;
    const int32_t animState = orvia::archive::ReadLong(ar);
    const int32_t animFrame = orvia::archive::ReadLong(ar);
    const int32_t animField = orvia::archive::ReadLong(ar);
    int32_t refreshMs = orvia::archive::ReadLong(ar);
    if (version < 4)
        refreshMs /= 2;
    std::string alarmText;
    int32_t alarmKind = kAlarmNone;
    if (version >= 5) {
        ar >> alarmText;
        alarmKind = orvia::archive::ReadLong(ar);
    }
    m_nFlags.store(flagWord & 0xFFFFu);
    if (hasFlagWord)
        SetInternalProperty(QString::fromLatin1(kJustifyProperty),
                            orvia::Variant::FromI4(static_cast<int32_t>(flagWord >> 16)), 0);
    m_nAnimState.store(animState >= kAnimNone && animState <= kAnimOutDone ? animState : kAnimNone);
    m_nAnimFrame.store(animFrame);
    m_nAnimField.store(animField);
    m_nRefreshMs = refreshMs;
    SetAlarm(QString::fromStdString(alarmText), alarmKind);
}

void CClockTimer::LoadOldAnimation(CArchive& ar)
{
    const bool out = orvia::archive::ReadByte(ar) != 0;
    const QString name = QString::fromLatin1(out ? kAnimOutName : kAnimInName);
    CNode* node = GetOwnerNode();
    if (!node) {
        // Nowhere to keep it: read and dropped.
        CTransformation scratch(name, nullptr);
        scratch.Serialize(ar);
        return;
    }
    CTransformation* own = node->FindTransformation(name);
    if (!own) {
        auto made = std::make_unique<CTransformation>(name, node);
        if (!node->AddTransformationObject(name, made.get()))
            Refuse(ar, CArchiveException::badSchema, "the clock's own animation could not be made");
        own = made.release();
    }
    own->Serialize(ar);
    m_bAnimInActive = !out;
    node->SetActiveTransformation(name);
}

void CClockTimer::AfterLoad()
{
    EnsureUniqueName();
    AssignActionGpis();
    // A loaded clock starts stopped and shows only on an output on air;
    // on a canvas in LIVE mode one stored running runs on.
    const bool storedRunning = HasFlag(kRunning);
    ClearFlag(kRunning | kLive | kHiddenByAction | kAnimating | kStartApplied);
    orvia::ISceneOutput* output = GetFrameBuffer();
    if (!output || !output->IsPlaying())
        ClearFlag(kShown);
    // A global timer of a name another message's timer runs under counts
    // on with it, from the same moment and value (a clock shows the time
    // of day and shares nothing).
    orvia::GlobalTimerStart stored;
    const bool timer = GetKind() == kTimerUp || GetKind() == kTimerDown;
    if (timer && IsGlobalTimer() && FindGlobalStart(NodeName(), &stored))
        ApplyStartValue(0.0);
    if (storedRunning && !IsRunning() && IsOnLiveCanvas())
        Start(0.0);
}
