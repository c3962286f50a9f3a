#include "scene/primitive/ClipPrimitive.h"

#include "gl/CS.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipDevices.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// "Transparency" of an inactive clip.
constexpr double kInactive = 100.0;
constexpr double kActive = 0.0;
// Step keys, set through the scene's key flags.
constexpr int32_t kStepInterpolation = 2;
constexpr uint32_t kKeyFlags = 1;

std::unique_ptr<CPrimitive> MakeClip(int32_t, int32_t)
{
    return std::make_unique<CClipPrimitive>();
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

CClipPrimitive::CClipPrimitive()
{
    SetTypeId(orvia::ptype::Clip);
    SetRenderPassMask(orvia::ptype::kMaskClip);
}

CClipPrimitive::CClipPrimitive(const CClipData& clip) : CClipPrimitive()
{
    m_clip = clip;
    if (m_clip.GetOutPoint() == CClipData::kToEnd) {
        const CS standard = GetOutputRect();
        m_clip.SetClip(m_clip.GetPort(), m_clip.GetDeviceLabel(), m_clip.GetInPoint(), CClipData::kToEnd,
                       static_cast<int32_t>(standard.frameRate));
    }
    m_channel = m_clip.GetChannel();
}

CClipPrimitive::~CClipPrimitive() = default;

void CClipPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Clip, &MakeClip);
}

void CClipPrimitive::SetDisplayFirstFrameOnLoad(bool on)
{
    m_firstFrameOnLoad = on;
    if (on) {
        m_blackOnLoad = false;
    }
}

void CClipPrimitive::SetDisplayBlackOnLoad(bool on)
{
    m_blackOnLoad = on;
    if (on) {
        m_firstFrameOnLoad = false;
    }
}

uint32_t CClipPrimitive::GetOptionWord() const
{
    return (m_alwaysLoad ? kOptionAlwaysLoad : 0u) | (m_firstFrameOnLoad ? 0u : kOptionNoFirstFrame)
         | (m_blackOnLoad ? kOptionBlackOnLoad : 0u);
}

void CClipPrimitive::SetOptionWord(uint32_t word)
{
    m_alwaysLoad = (word & kOptionAlwaysLoad) != 0;
    m_firstFrameOnLoad = (word & kOptionNoFirstFrame) == 0;
    m_blackOnLoad = (word & kOptionBlackOnLoad) != 0;
}

bool CClipPrimitive::PreloadedAndBusy() const
{
    return m_preloaded && m_clip.IsPlayerBusy();
}

bool CClipPrimitive::PlaysOnBoardClipPlayer() const
{
    return m_clip.IsDevice(CClipData::kBoardPlayerDevice);
}

// ---------------------------------------------------------------------------
// Device control

bool CClipPrimitive::CueClip()
{
    if (!m_cued.load() && m_clip.Cue()) {
        m_cued.store(true);
    }
    return m_cued.load();
}

bool CClipPrimitive::ResetCue()
{
    m_cued.store(false);
    return m_clip.Stop();
}

bool CClipPrimitive::Play(int32_t frame)
{
    if (!IsVisible() || PreloadedAndBusy()) {
        return true;
    }
    return m_clip.PlayAt(frame);
}

bool CClipPrimitive::PlayFrom(int32_t inPoint, int32_t count)
{
    if (!IsVisible() || PreloadedAndBusy()) {
        return true;
    }
    return m_clip.PlayFrom(inPoint, count);
}

bool CClipPrimitive::LoadCurrent(int32_t* frame, int32_t current)
{
    if (PreloadedAndBusy()) {
        return true;
    }
    if (!frame) {
        return false;
    }
    const int64_t offset = std::max<int64_t>(0, static_cast<int64_t>(current) - *frame);
    const bool cued = m_clip.CueAt(ClampToInt32(offset));
    *frame = ClampToInt32(static_cast<int64_t>(m_clip.GetOutPoint()) - m_clip.GetInPoint() + current + 1);
    return cued;
}

void CClipPrimitive::StopAtEnd()
{
    if (m_clip.GetOutPoint() == CClipData::kToEnd) {
        orvia::IClipDevices* devices = orvia::Service<orvia::IClipDevices>();
        if (m_clip.IsDevice(CClipData::kClipServerDevice) && devices && devices->IsServerPlaying()) {
            m_cued.store(false);
            m_clip.Stop();
        }
        return;
    }
    if (!m_clip.GetLoop() && !PlaysOnBoardClipPlayer()) {
        m_cued.store(false);
        m_clip.Stop();
    }
}

void CClipPrimitive::PreCue()
{
    if (m_clip.IsDevice(CClipData::kClipServerDevice)) {
        orvia::IClipDevices* devices = orvia::Service<orvia::IClipDevices>();
        if (devices) {
            devices->PrepareServer();
        }
        CueClip();
        if (devices) {
            devices->SetServerInPoint(m_clip.GetInPoint());
        }
    } else if (m_clip.IsDevice(CClipData::kAudioDevice)) {
        CueClip();
    }
}

void CClipPrimitive::SetNextClip(CPrimitive* next)
{
    m_nextClip.store(dynamic_cast<CClipPrimitive*>(next));
}

// ---------------------------------------------------------------------------
// Playout

void CClipPrimitive::PrepareEvents(void*)
{
    CSceneGraph* scene = GetSceneGraph();
    if (scene && scene->HasSceneElements()) {
        m_playStateCopy = scene->IsRunning();
        m_eventsPrepared = true;
    }
    MakeEvent(m_startEvent, "ClipStart");
    MakeEvent(m_stopEvent, "ClipStop");
}

void CClipPrimitive::MakeEvent(orvia::NamedEvent& event, const char* prefix) const
{
    if (event.IsValid()) {
        return;
    }
    char name[64];
    std::snprintf(name, sizeof(name), "%s%p", prefix, static_cast<const void*>(this));
    if (!event.CreateLocal(name, false, false)) {
        CLogger::Instance().Log(7, "Main", "The clip event %s cannot be made: %s", name, event.LastError().c_str());
    }
}

void CClipPrimitive::CueAt(int32_t frame)
{
    CueAtFrame(nullptr, &frame, nullptr);
}

void CClipPrimitive::CueAtFrame(void*, const int32_t* frame, void*)
{
    if (!frame || !IsVisible() || PreloadedAndBusy()) {
        return;
    }
    const CNode* node = GetOwnerNode();
    const int32_t start = node ? node->GetStartFrame() : 0;
    const bool sameCue = *frame == m_lastCuedFrame.load() && start == m_lastCuedStart.load();
    if (!m_eventsPrepared && !m_playStateCopy && !sameCue) {
        if (PlaysOnBoardClipPlayer()) {
            // The board's player takes timeline frames.
            m_clip.Play(*frame);
        } else if (!m_clip.Play(ClampToInt32(static_cast<int64_t>(*frame) - start))) {
            m_lastCuedFrame.store(*frame);
            m_lastCuedStart.store(start);
            ReportCueFailure();
        }
    }
    m_lastCuedFrame.store(*frame);
    m_lastCuedStart.store(start);
}

void CClipPrimitive::ReportCueFailure()
{
    if (!m_clip.IsClipPresent()) {
        return;
    }
    orvia::PromptRequest request;
    const QString error = m_clip.GetLastError();
    request.text = error.isEmpty() ? QStringLiteral("Unknown error") : error;
    const CNode* node = GetOwnerNode();
    request.caption = node ? QStringLiteral("Cue of %1 Failed!").arg(node->GetNodeName())
                           : QStringLiteral("Cue of Clip Failed!");
    // Asked without waiting: the cue runs on a playout thread, which must
    // not stop for an answer (and closes its own prompts when it stops).
    orvia::ServiceOrDefault<orvia::PromptService>().Open(request);
}

bool CClipPrimitive::Activate(int32_t)
{
    CSceneGraph* scene = GetSceneGraph();
    if (!IsVisible() || !scene || PlaysOnBoardClipPlayer()) {
        return false;
    }
    if (auto* first = dynamic_cast<CClipPrimitive*>(scene->GetFirstClip())) {
        first->ResetCue();
    }
    CueClip();
    scene->SetFirstClip(this);
    PlayFrom(-1, 0);
    return true;
}

bool CClipPrimitive::OnActivationEnd(int32_t)
{
    if (!IsVisible() || !GetSceneGraph() || PlaysOnBoardClipPlayer()) {
        return false;
    }
    if (m_clip.GetOutPoint() != CClipData::kToEnd && !m_clip.GetLoop()) {
        ResetCue();
        if (CClipPrimitive* next = m_nextClip.load()) {
            next->CueClip();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Visibility, description, properties

bool CClipPrimitive::IsAttributeAvailable(int32_t id, const QString* name) const
{
    return id == orvia::attr::Transparency || CPrimitive::IsAttributeAvailable(id, name);
}

void CClipPrimitive::SetVisible(bool visible, int32_t flags)
{
    CNode* node = GetOwnerNode();
    if (node
        && node->SetKeyFrame(orvia::attr::Transparency, node->GetStartFrame(), visible ? kActive : kInactive,
                             kStepInterpolation, kKeyFlags, nullptr, false)) {
        return;
    }
    CPrimitive::SetVisible(visible, flags);
}

bool CClipPrimitive::IsVisible()
{
    const CNode* node = GetOwnerNode();
    double value = 0.0;
    if (node && node->GetKey(orvia::attr::Transparency, node->GetStartFrame(), &value, nullptr, nullptr)) {
        return value != kInactive;
    }
    return CPrimitive::IsVisible();
}

bool CClipPrimitive::GetClipData(void* record)
{
    if (!record) {
        return false;
    }
    *static_cast<CClipData*>(record) = m_clip;
    return true;
}

QString CClipPrimitive::GetOwnerDescription() const
{
    const std::string& name = m_clip.GetClipName();
    if (name.empty()) {
        return CPrimitive::GetOwnerDescription();
    }
    const size_t slash = name.find_last_of("\\/:");
    return orvia::Cp1252ToUtf16(slash == std::string::npos ? name : name.substr(slash + 1));
}

QString CClipPrimitive::GetClipFileProperty()
{
    QString path = orvia::Cp1252ToUtf16(m_clip.GetClipName());
    QString stored;
    if (GetStringProperty(&stored, QString::fromLatin1(kClipFileProperty), 0)) {
        path = stored;
    }
    return path;
}

bool CClipPrimitive::SetClipFileProperty(const QString& path)
{
    return SetStringProperty(QString::fromLatin1(kClipFileProperty), path, 0);
}

void CClipPrimitive::Refresh()
{
    CPrimitive::Refresh();
    QString path;
    if (GetStringProperty(&path, QString::fromLatin1(kClipFileProperty), 0) && !path.isEmpty()) {
        m_clip.SetClipName(orvia::Utf16ToCp1252(path));
    }
}

// ---------------------------------------------------------------------------
// Record

void CClipPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_clip.Serialize(ar);
        // The clip's file travels as a named property too, for the editors.
        SetClipFileProperty(orvia::Cp1252ToUtf16(m_clip.GetClipName()));
        ar << GetOptionWord();
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > static_cast<int32_t>(kRecordVersion)) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("a clip record of a version this program does not read"));
    }
    m_clip.Serialize(ar);
    if (version >= 2) {
        SetOptionWord(orvia::archive::ReadDword(ar));
    }
    m_channel = m_clip.GetChannel();
    TakePreloadFromPlayer();
}

void CClipPrimitive::TakePreloadFromPlayer()
{
    // A board clip that the internal player channel holds already plays
    // from there, unless the clip asks to be loaded every time.
    if (!orvia::UiThread::IsUiThread() || !PlaysOnBoardClipPlayer() || !m_clip.IsPortOnline()) {
        return;
    }
    orvia::IClipDevices* devices = orvia::Service<orvia::IClipDevices>();
    if (devices && devices->IsInPlayerChannel(m_clip, m_channel) && !m_alwaysLoad) {
        m_preloaded = true;
    }
}
