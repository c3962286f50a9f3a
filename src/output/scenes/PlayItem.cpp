#include "output/scenes/PlayItem.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/PropertyManagerFactory.h"
#include "scene/primitive/Primitive.h"

#include <QStringView>

#include <algorithm>

namespace orvia {

namespace {

std::atomic<int32_t> g_nextItemId{1};

QString OrUntitled(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("Untitled") : text;
}

// The file name of a path (after the last slash or backslash).
QStringView FileNameOf(QStringView path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// The file name without its last extension.
QStringView BaseNameOf(QStringView path)
{
    const QStringView name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Whether `name` is `number` formatted "%08d" (zero-padded to eight digits,
// longer numbers in full), without formatting it.
bool IsEightDigitForm(QStringView name, qlonglong number)
{
    int digits = 1;
    for (qlonglong rest = number / 10; rest > 0; rest /= 10) {
        ++digits;
    }
    if (name.size() != std::max(8, digits)) {
        return false;
    }
    qlonglong value = 0;
    for (const QChar c : name) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value == number;
}

} // namespace

CPlayItem::CPlayItem(std::unique_ptr<CSceneGraph> scene) : CPlayItem(std::move(scene), nullptr) {}

CPlayItem::CPlayItem(std::unique_ptr<CSceneGraph> scene, std::unique_ptr<orvia::IPropertyManager> properties)
    : m_properties(std::move(properties)), m_scene(std::move(scene)), m_id(g_nextItemId.fetch_add(1))
{
    if (m_scene) {
        m_scene->SetPlayStateWord(PlayState::kReset);
        m_scene->SetPendingPlayStateWord(PlayState::kReset);
        m_scene->SetPlayEntry(this);
        orvia::IPropertyManagerFactory* factory = orvia::Service<orvia::IPropertyManagerFactory>();
        if (!m_properties && factory) {
            m_properties = factory->CreatePropertyManager();
        }
        if (m_properties) {
            m_scene->SetPropertyManager(m_properties.get());
        }
    }
}

CPlayItem::~CPlayItem()
{
    if (CFrameBuffer* buffer = m_cachingBuffer.load()) {
        buffer->ForgetCachedItem(this);
    }
    // A manager that kept the item after expelling it lets go of it.
    if (CSceneManager* manager = m_manager.load()) {
        manager->ForgetExpelled(this);
    }
    if (m_scene) {
        m_scene->DetachSceneElements();
    }
}

void CPlayItem::AdoptEffectIn(std::shared_ptr<IOutputCutEffect> effect)
{
    m_effectIn.store(effect.get());
    m_keptEffectIn = std::move(effect);
}

void CPlayItem::AdoptEffectOut(std::shared_ptr<IOutputCutEffect> effect)
{
    m_effectOut.store(effect.get());
    m_keptEffectOut = std::move(effect);
}

void CPlayItem::SetHeldObject(std::unique_ptr<CPrimitive> object)
{
    m_held = std::move(object);
}

std::unique_ptr<CPrimitive> CPlayItem::TakeHeldObject()
{
    return std::move(m_held);
}

void CPlayItem::RetireHeldObject()
{
    if (m_held)
        m_retired.push_back(std::move(m_held));
}

QString CPlayItem::GetFilePath() const
{
    return m_filePath.Get();
}

void CPlayItem::SetFilePath(const QString& path)
{
    m_filePath.Set(path);
}

QString CPlayItem::GetTitle() const
{
    return OrUntitled(m_title.Get());
}

void CPlayItem::SetTitle(const QString& title)
{
    m_title.Set(title);
}

QString CPlayItem::GetGuidText() const
{
    return m_guid.Get();
}

void CPlayItem::SetGuidText(const QString& guid)
{
    m_guid.Set(guid);
}

QString CPlayItem::GetBasePath() const
{
    return m_basePath.Get();
}

void CPlayItem::SetBasePath(const QString& path)
{
    m_basePath.Set(path);
}

QString CPlayItem::GetName() const
{
    return m_scene ? OrUntitled(m_scene->GetMessageName()) : QStringLiteral("Untitled");
}

QString CPlayItem::GetDescription() const
{
    return m_scene ? OrUntitled(m_scene->GetMessageDescription()) : QStringLiteral("Untitled");
}

QString CPlayItem::GetFileName() const
{
    return FileNameOf(GetFilePath()).toString();
}

int32_t CPlayItem::GetPriority() const
{
    return m_scene ? m_scene->GetScenePriority() : 3;
}

bool CPlayItem::IsPersistent() const
{
    return m_scene ? m_scene->IsPersistent() : true;
}

uint32_t CPlayItem::GetPlayState() const
{
    return m_scene ? m_scene->GetPlayStateWord() : m_state.load(std::memory_order_acquire);
}

uint32_t CPlayItem::GetPendingState() const
{
    return m_scene ? m_scene->GetPendingPlayStateWord() : m_pending.load(std::memory_order_acquire);
}

int32_t CPlayItem::GetPlayLength() const
{
    const int32_t end = m_scene ? m_scene->GetMaxEndFrame() : -1;
    return end < 0 ? 1 : end + 1;
}

void CPlayItem::SetPlayState(uint32_t state, bool commit)
{
    // A take, stop or re-arm: the next template enable tells the entry again.
    m_templateEnabled.store(false);
    m_pending.store(state, std::memory_order_release);
    if (m_scene) {
        m_scene->SetPendingPlayStateWord(state);
    }
    if (commit) {
        CommitPending();
    }
}

void CPlayItem::CommitPending()
{
    const uint32_t state = GetPendingState();
    // A cut effect (one output phase) starts counting its frames from 0.
    // The take of a message that comes on air while a transition renders
    // asks for a re-arm with its phase: the phase, not the request, says
    // whether a new effect starts (a message taken again keeps its item,
    // whose counter still holds the last effect's end).
    const uint32_t phase = PlayState::PhaseOf(state);
    if (phase != PlayState::PhaseOf(GetPlayState()) && PlayState::IsEffectPhase(phase)) {
        m_effectFrame.store(0);
    }
    m_state.store(state, std::memory_order_release);
    if (m_scene) {
        m_scene->SetPlayStateWord(state);
    }
}

bool CPlayItem::IsIdle() const
{
    return PlayState::IsIdle(GetPlayState());
}

bool CPlayItem::IsEffectIdle() const
{
    return PlayState::IsIdle(GetPendingState());
}

void CPlayItem::SendSceneEvent(int32_t event)
{
    if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>()) {
        events->FireEventEx(event, orvia::Variant::FromString(QString::number(m_id)));
    }
}

void CPlayItem::SetSceneManager(CSceneManager* manager)
{
    CSceneManager* previous = m_manager.exchange(manager, std::memory_order_acq_rel);
    if (previous && previous != manager) {
        previous->ForgetExpelled(this);
    }
    if (!m_scene) {
        return;
    }
    // The scene keeps its play item; only the manager that plays it changes.
    m_scene->AttachSceneElements(manager);
    m_scene->SetPlayEntry(this);
    // The buffer whose manager holds the scene is the scene's own output: its
    // render pass and every query made off a playout thread answer for it.
    // Taken out of a manager, the scene keeps the buffer it was on.
    if (manager && manager->GetFrameBuffer() && manager->GetFrameBuffer()->HasTextWindowView()) {
        m_scene->SetDefaultFrameBuffer(manager->GetFrameBuffer());
    }
}

bool CPlayItem::Matches(const QString& text, int32_t mode) const
{
    bool isNumber = false;
    switch (mode) {
    case 0: {
        const qlonglong value = text.trimmed().toLongLong(&isNumber, 10);
        return isNumber && value == m_id;
    }
    case 1:
        return GetDescription() == text;
    case 2:
        return GetName() == text;
    case 3: {
        const QString path = GetFilePath();
        if (path.isEmpty()) {
            return false;
        }
        if (path == text) {
            return true;
        }
        const qlonglong number = QStringView(text).trimmed().toLongLong(&isNumber, 10);
        if (!isNumber || number < 0 || number > 999999999999999LL) {
            return false;
        }
        return IsEightDigitForm(BaseNameOf(path), number);
    }
    case 4:
        return !text.isEmpty() && GetGuidText() == text;
    default:
        return false;
    }
}

bool CPlayItem::GetItemResolution(CS* standard) const
{
    std::lock_guard lock(m_resolutionLock);
    if (!m_hasResolution || !standard) {
        return false;
    }
    *standard = m_resolution;
    return true;
}

void CPlayItem::SetItemResolution(const CS& standard)
{
    std::lock_guard lock(m_resolutionLock);
    // Only the record's own fields, whatever kind of standard it came from.
    m_resolution = CS(standard.width, standard.height, standard.aspectNumerator, standard.aspectDenominator,
                      standard.originX, standard.originY, standard.frameRate);
    m_hasResolution = true;
}

bool CPlayItem::GetItemStandard(CS* standard) const
{
    std::lock_guard lock(m_resolutionLock);
    if (!m_hasStandard || !standard) {
        return false;
    }
    *standard = m_standard;
    return true;
}

void CPlayItem::SetItemStandard(const CS& standard)
{
    std::lock_guard lock(m_resolutionLock);
    m_standard = CS(standard.width, standard.height, standard.aspectNumerator, standard.aspectDenominator,
                    standard.originX, standard.originY, standard.frameRate);
    m_hasStandard = true;
}

void CPlayItem::SetItemSize(int32_t width, int32_t height)
{
    std::lock_guard lock(m_resolutionLock);
    m_standard.width = width;
    m_standard.height = height;
    m_hasStandard = true;
}

} // namespace orvia

namespace orvia {

int32_t CPlayItem::GetRingBufferState() const
{
    const int32_t explicitState = m_ringBufferState.load();
    if (explicitState != 0) {
        return explicitState;
    }
    const CSceneManager* manager = GetSceneManager();
    return manager && manager->IsActive() && (GetPlayState() & PlayState::kOnAir) != 0 ? 1 : 0;
}

bool CPlayItem::GetShownResolution(CS* standard) const
{
    std::lock_guard lock(m_resolutionLock);
    if (!m_hasShown || !standard) {
        return false;
    }
    *standard = m_shown;
    return true;
}

void CPlayItem::SetShownResolution(const CS& standard)
{
    std::lock_guard lock(m_resolutionLock);
    m_shown = standard;
    m_hasShown = true;
}

QString CPlayItem::GetDisplayPath() const
{
    return m_displayPath.Get();
}

void CPlayItem::SetDisplayPath(const QString& path)
{
    m_displayPath.Set(path);
}

uint16_t CPlayItem::GetStatusWord(int32_t index) const
{
    if (index < 0 || index >= kStatusWordCount) {
        return 0;
    }
    return m_statusWords[static_cast<size_t>(index)].load();
}

void CPlayItem::SetStatusWord(int32_t index, uint16_t value)
{
    if (index >= 0 && index < kStatusWordCount) {
        m_statusWords[static_cast<size_t>(index)].store(value);
    }
}

void CPlayItem::ClearStatusWords()
{
    for (auto& word : m_statusWords) {
        word.store(0);
    }
}

} // namespace orvia
