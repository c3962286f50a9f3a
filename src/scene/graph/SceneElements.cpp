#include "scene/graph/SceneElements.h"

#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PlayItemOutput.h"
#include "scene/ports/PlayRangeRing.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

std::atomic<int32_t> s_nextSerial{1};
std::atomic<bool> s_event24Option{false};

// Plug-in events fired with the board's output number.
constexpr int32_t kPluginRearmed = 7;
constexpr int32_t kPluginStarted = 8;
constexpr int32_t kPluginUpdateStarted = 28;

constexpr uint32_t kPhaseBits[] = {0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000};
constexpr uint32_t kPhaseClears[] = {0x1FE0, 0x1FD0, 0x17B0, 0x1F70, 0x1EF9, 0x1DFD, 0x1BF9, 0x17FD, 0xFFD};

bool IsSinglePhase(uint32_t word)
{
    switch (word) {
    case 0x100:
    case 0x200:
    case 0x400:
    case 0x800:
    case 0x1000:
        return true;
    default:
        return false;
    }
}

} // namespace

CSceneElements::CSceneElements(std::unique_ptr<CSceneGraph> scene, const CS& itemStandard, const CS& outputStandard,
                               std::unique_ptr<orvia::IPropertyManager> properties)
    : m_scene(std::move(scene)), m_standards{itemStandard, outputStandard, outputStandard, outputStandard},
      m_properties(std::move(properties)), m_serial(s_nextSerial.fetch_add(1))
{
    if (m_scene) {
        m_scene->AttachSceneElements(nullptr, this);
        m_scene->SetPlayEntry(this);
        m_scene->SetPropertyManager(m_properties.get());
        StoreWord(Word::Current, kReset);
        StoreWord(Word::Pending, kReset);
    }
}

CSceneElements::~CSceneElements()
{
    SendSceneEvent(kEventDestroyed);
    const bool runningOnActive = (GetCurrentState() & kRunning) != 0 && IsManagerActive();
    if (m_sceneManager) {
        m_sceneManager->DropItem(this);
    }
    if (orvia::IPlayItemOutput* output = PlayItemOutput()) {
        output->ForgetItem(*this);
    }
    StoreWord(Word::Current, 0);
    m_event.reset();
    DetachEffect(m_effectA);
    DetachEffect(m_effectB);
    if (m_scene) {
        m_scene->DetachSceneElements();
    }
    // The scene's primitives give their property containers back to the
    // manager as they go, so the manager outlives the scene.
    m_scene.reset();
    m_properties.reset();
    m_primitive.reset();
    if (runningOnActive) {
        SendSceneEvent(kEventStopped);
    }
    m_sceneManager = nullptr;
}

// ---------------------------------------------------------------------------
// Play state
// ---------------------------------------------------------------------------

uint32_t CSceneElements::UpdateStateWord(uint32_t word, uint32_t request)
{
    word &= ~kNegative;
    if (request == 0) {
        word = 0;
    } else if ((request & kReset) != 0) {
        word = kReset;
    } else if ((request & kNegative) != 0) {
        word = kNegative;
    } else if ((request & kFinal) != 0) {
        word = kFinal;
    }
    if ((request & kRunning) != 0) {
        word = (word & ~0x1A0Bu) | kRunning;
    } else if ((request & kSceneEnd) != 0) {
        word = (word & ~0x5u) | 0xAu;
    } else if ((request & kStopping) != 0) {
        word = (word & ~0x30Du) | kStopping;
    }
    for (std::size_t i = 0; i < std::size(kPhaseBits); ++i) {
        if ((request & kPhaseBits[i]) != 0) {
            word = (word & ~kPhaseClears[i]) | kPhaseBits[i];
            break;
        }
    }
    return (word & ~kSticky) | (request & kSticky);
}

uint32_t CSceneElements::GetCurrentState() const
{
    return LoadWord(Word::Current);
}

uint32_t CSceneElements::GetPendingState() const
{
    return LoadWord(Word::Pending);
}

uint32_t CSceneElements::LoadWord(Word word) const
{
    if (!m_scene) {
        return 0;
    }
    return word == Word::Current ? m_scene->GetPlayStateWord() : m_scene->GetPendingPlayStateWord();
}

void CSceneElements::StoreWord(Word word, uint32_t value)
{
    if (!m_scene) {
        return;
    }
    if (word == Word::Current) {
        m_scene->SetPlayStateWord(value);
    } else {
        m_scene->SetPendingPlayStateWord(value);
    }
}

void CSceneElements::SetPlayState(uint32_t request, bool commit)
{
    // A take, stop or re-arm: the next template enable tells the entry again.
    m_templateEnabled.store(false);
    ChangeState(Word::Pending, request | (GetPendingState() & kSticky));
    if (commit) {
        ChangeState(Word::Current, GetPendingState());
        ChangeState(Word::Pending, GetPendingState() & ~(kSticky | kRearm));
    }
}

void CSceneElements::CommitRequest(uint32_t request)
{
    ChangeState(Word::Current, request);
    ChangeState(Word::Pending, GetPendingState() & ~(kSticky | kRearm));
}

void CSceneElements::ChangeState(Word word, uint32_t request)
{
    const uint32_t before = LoadWord(word);
    const bool wasSinglePhase = IsSinglePhase(before & ~kSticky);
    if (word == Word::Current && IsSinglePhase(request & ~kSticky)) {
        m_phaseWord = 0;
    }
    StoreWord(word, UpdateStateWord(before, request));
    if ((request & kRearm) != 0) {
        Rearm();
    }
    if (word == Word::Current) {
        ReportCurrentChange(before, request, wasSinglePhase);
    }
}

void CSceneElements::Rearm()
{
    SendSceneEvent(kEventRearmed);
    FirePluginEvent(kPluginRearmed);
    if (orvia::IPlayItemOutput* output = PlayItemOutput()) {
        output->EnableItemScene(*this, 64);
        output->ApplyFrameToScene(*this);
    }
    if (m_scene) {
        m_scene->SetMediaFrame(0);
        m_scene->PrepareTemplates(true, false);
        m_scene->SetTextWindowsFlag(1);
    }
}

void CSceneElements::ReportCurrentChange(uint32_t before, uint32_t request, bool wasSinglePhase)
{
    if ((request & kSticky) != 0) {
        if (m_scene) {
            m_scene->UpdateTransformEvents(false);
        }
        StoreWord(Word::Current, GetCurrentState() & ~kSticky);
    }
    if (!IsManagerActive()) {
        return;
    }
    const uint32_t after = GetCurrentState();
    const bool ranBefore = (before & kRunning) != 0;
    const bool runsNow = (after & kRunning) != 0;
    if (ranBefore == runsNow) {
        if ((before & kReset) != 0 && (after & kStopping) != 0) {
            SendSceneEvent(kEventStopRequested);
        }
        return;
    }
    if (!runsNow) {
        SendSceneEvent(kEventStopped);
        return;
    }
    SendSceneEvent(kEventStarted);
    FirePluginEvent(kPluginStarted);
    const orvia::IPlayItemOutput* output = PlayItemOutput();
    if (output && output->HasEventLink() && (request & kSticky) != 0 && wasSinglePhase) {
        SendSceneEvent(kEventUpdateStarted);
        FirePluginEvent(kPluginUpdateStarted);
    }
}

void CSceneElements::ApplyPendingState()
{
    const uint32_t current = GetCurrentState();
    const uint32_t pending = GetPendingState();
    if (current == pending) {
        return;
    }
    if (pending != 0) {
        ChangeState(Word::Current, pending);
        ChangeState(Word::Pending, pending & ~(kSticky | kRearm));
    } else if ((current & (kEffectOutTransform | kGoingOut | kEffectOutCut)) != 0) {
        return; // already on its way out
    } else {
        SendOut();
    }
    if (!m_scene) {
        return;
    }
    if ((GetCurrentState() & kRunning) != 0) {
        m_scene->UpdateOutTransformEnds(false);
    }
    if (orvia::ISceneDocument* document = m_scene->GetDocument()) {
        document->PostPlayStateApplied(*m_scene);
    }
}

void CSceneElements::SendOut()
{
    if (m_scene && m_scene->HasRoleTransform(4, QStringLiteral("Effect Out"))) {
        m_scene->StartRoleTransform(4);
        ChangeState(Word::Current, kEffectOutTransform);
        ChangeState(Word::Current, kRunning);
        return;
    }
    orvia::IPlayItemOutput* output = PlayItemOutput();
    if (output && output->SupportsEffectOut()) {
        if (orvia::IPlayItemEffect* effect = output->GetEffectOut()) {
            AttachEffectOut();
            ChangeState(Word::Current, kEffectOutCut);
            if (m_scene) {
                m_scene->SetMediaFrame(-1);
            }
            CLogger& log = CLogger::Instance();
            if (log.IsEnabled()) {
                log.Log(1, "Effects", "%s will effect-out w/ %p", GetTitle().toUtf8().constData(),
                        static_cast<void*>(effect));
            }
        } else {
            ChangeState(Word::Current, 0);
        }
        return;
    }
    ChangeState(Word::Current, output && output->HasActiveOutput() ? kGoingOut : 0);
}

bool CSceneElements::StepPlayState(bool applyPending)
{
    if (m_sceneManager) {
        m_sceneManager->SetCurrentItem(this);
        if (applyPending) {
            ApplyPendingState();
        }
    }
    const uint32_t current = GetCurrentState();
    if (current == 0 || (current & kFinal) != 0) {
        return true;
    }
    orvia::IPlayItemOutput* output = PlayItemOutput();
    const bool atEnd = !output || output->IsPlayAtEnd(*this);
    if (atEnd) {
        if ((current & (kEffectOutTransform | kGoingOut)) != 0) {
            SetPlayState(0, true);
        } else {
            ChangeState(Word::Pending, kStopping | (GetPendingState() & kSticky));
        }
        return true;
    }
    const uint32_t now = GetCurrentState();
    return (now & kStopping) != 0 && (now & kGoingOut) == 0 && m_scene && !m_scene->HasClocksOrTimers(false);
}

void CSceneElements::SetSceneManager(orvia::ISceneManager* manager)
{
    if (manager != m_sceneManager && (GetCurrentState() & kRunning) != 0) {
        if (manager && manager->IsActive()) {
            SendSceneEvent(kEventStarted);
        } else if (IsManagerActive()) {
            SendSceneEvent(kEventStopped);
        }
    }
    m_sceneManager = manager;
    if (m_scene) {
        m_scene->AttachSceneElements(manager, this);
        m_scene->SetPlayEntry(this);
    }
}

void CSceneElements::SendSceneEvent(int32_t event)
{
    orvia::IPlayItemOutput* output = PlayItemOutput();
    if (event == kEventStopped && (GetCurrentState() & kSceneEnd) != 0) {
        if (s_event24Option.load()) {
            event = kEventEscapeAtEnd;
        } else if (output) {
            output->Event24Failed(QStringLiteral("Ignoring Escape during sceneEnd"));
        }
        if (output) {
            output->NotifyEscape(1);
        }
    }
    if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>()) {
        events->FireEventEx(event, orvia::Variant::FromString(QString::number(m_serial)));
    }
    if (output) {
        output->NotifySceneEvent(event);
    }
}

void CSceneElements::FirePluginEvent(int32_t event) const
{
    const orvia::IPlayItemOutput* output = PlayItemOutput();
    if (!output || !output->HasBoardObject()) {
        return;
    }
    if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>()) {
        events->FireEventEx(event, orvia::Variant::FromI4(output->GetBoardOutputNumber()));
    }
}

bool CSceneElements::IsManagerActive() const
{
    return m_sceneManager && m_sceneManager->IsActive();
}

orvia::IPlayItemOutput* CSceneElements::PlayItemOutput() const
{
    return dynamic_cast<orvia::IPlayItemOutput*>(GetFrameBuffer());
}

bool CSceneElements::IsIdle() const
{
    const uint32_t word = GetCurrentState();
    return word == 0 || (word & kFinal) != 0;
}

bool CSceneElements::IsEffectIdle() const
{
    const uint32_t word = GetPendingState();
    return word == 0 || (word & kFinal) != 0;
}

bool CSceneElements::IsOutputEditable() const
{
    const orvia::IPlayItemOutput* output = PlayItemOutput();
    return output && output->IsEditingOnOutput() && m_scene && !m_scene->IsAnimating();
}

bool CSceneElements::IsEmptyIdle() const
{
    if (IsManagerActive()) {
        return false;
    }
    return m_scene && m_scene->IsPristine() && m_stopFlag == 0;
}

void CSceneElements::SetEvent24Option(bool on)
{
    s_event24Option.store(on);
}

// ---------------------------------------------------------------------------
// Identity and names
// ---------------------------------------------------------------------------

orvia::ISceneOutput* CSceneElements::GetFrameBuffer() const
{
    return m_scene ? m_scene->GetFrameBuffer() : nullptr;
}

void CSceneElements::SetDefaultFrameBuffer(orvia::ISceneOutput* output)
{
    if (m_scene) {
        m_scene->SetDefaultFrameBuffer(output);
    }
}

QString CSceneElements::GetDescription() const
{
    return m_scene ? m_scene->GetMessageDescription() : QString();
}

QString CSceneElements::GetTitle(bool force) const
{
    const QString title = m_scene ? m_scene->GetMessageName() : QString();
    return title.isEmpty() && !force ? QStringLiteral("Untitled") : title;
}

bool CSceneElements::IsPersistent() const
{
    return m_scene && m_scene->IsPersistent();
}

QString CSceneElements::GetFileName(bool trimmed) const
{
    QString name = m_fileNameSource;
    if (name.isEmpty()) {
        return m_title;
    }
    if (!trimmed) {
        return name;
    }
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
    if (const qsizetype orv = name.indexOf(QStringLiteral(".orv")); orv >= 0) {
        name.truncate(orv);
    }
    const orvia::IPlayItemOutput* output = PlayItemOutput();
    if (output && output->KeepsMessageNumbers()) {
        return name;
    }
    const bool digitsOnly =
        !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digitsOnly) {
        while (name.size() > 1 && name.front() == u'0') {
            name.remove(0, 1);
        }
    }
    return name;
}

QString CSceneElements::GetDisplayName() const
{
    QString name = GetFileName(true);
    const QString description = GetDescription();
    if (!description.isEmpty()) {
        return name + QStringLiteral(" - ") + description;
    }
    const QString title = GetTitle();
    if (title != QStringLiteral("Untitled")) {
        name += QStringLiteral(" - (%1)").arg(title);
    }
    return name;
}

bool CSceneElements::Matches(const QString& text, int32_t mode) const
{
    switch (mode) {
    case 0:
        return text == QString::number(m_serial);
    case 1:
        return text == GetDescription();
    case 2:
        // The title as it is: an untitled scene is not found as "Untitled".
        return text == GetTitle(true);
    case 3:
        return text == GetFileName(true);
    case 4:
        return text == m_nameString;
    default:
        return false;
    }
}

int32_t CSceneElements::CompareFileDate(int year, int month, int day) const
{
    if (m_filePath.isEmpty()) {
        return 3;
    }
    const QFileInfo info(m_filePath);
    const QDate fileDate = info.exists() ? info.lastModified().date() : QDate();
    const QDate given(year, month, day);
    if (!fileDate.isValid() || !given.isValid()) {
        return 3;
    }
    if (fileDate < given) {
        return 1;
    }
    return fileDate == given ? 2 : 3;
}

bool CSceneElements::GetStoredStandard(CS* standard) const
{
    if (!standard) {
        return false;
    }
    *standard = m_standards[2];
    return true;
}

bool CSceneElements::GetCurrentStandard(CS* standard) const
{
    if (!standard) {
        return false;
    }
    *standard = m_standards[3];
    return true;
}

// ---------------------------------------------------------------------------
// Output operations
// ---------------------------------------------------------------------------

orvia::ThreadEvent* CSceneElements::GetEvent(bool reset, bool create)
{
    if (m_event && reset) {
        m_event->Reset();
    }
    if (!m_event && create) {
        m_event = std::make_unique<orvia::ThreadEvent>(orvia::ThreadEvent::ResetMode::Manual, false);
    }
    return m_event.get();
}

bool CSceneElements::IsPlayRangeActive() const
{
    return m_playRangeActive.load() != 0;
}

void CSceneElements::SetPlayRangeActive()
{
    m_playRangeActive.exchange(IsManagerActive() ? 1 : 0);
}

bool CSceneElements::AttachEffectOut()
{
    return AttachEffect(m_effectA, false);
}

bool CSceneElements::AttachSecondEffect()
{
    return AttachEffect(m_effectB, true);
}

bool CSceneElements::AttachEffect(orvia::IPlayItemEffect*& slot, bool second)
{
    orvia::IPlayItemOutput* output = PlayItemOutput();
    orvia::IPlayItemEffect* effect = output ? (second ? output->GetSecondEffect() : output->GetEffectOut()) : nullptr;
    if (!effect) {
        return false;
    }
    if (slot != effect) {
        DetachEffect(slot);
        slot = effect;
        effect->AddUser(this);
    }
    output->OnEffectAttached(*this, second);
    return true;
}

void CSceneElements::DetachEffect(orvia::IPlayItemEffect*& effect)
{
    if (effect) {
        effect->RemoveUser(this);
        effect = nullptr;
    }
}

void CSceneElements::SetPrimitive(std::unique_ptr<CPrimitive> primitive)
{
    m_primitive = std::move(primitive);
}

void CSceneElements::Reset()
{
    if (m_scene) {
        m_scene->Clear(28);
    }
    m_primitive.reset();
    m_wideStringA = QStringLiteral("Untitled");
}
