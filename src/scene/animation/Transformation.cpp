#include "scene/animation/Transformation.h"

#include "gl/math/Quaternion.h"
#include "platform/archive/Archive.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationNode.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/QuaternionKeys.h"
#include "scene/animation/TransformationRecord.h"
#include "scene/ports/ExternalAnimationSource.h"
#include "scene/ports/ImportedAnimation.h"
#include "scene/ports/ModifierKeys.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace attr = orvia::attr;

namespace {

std::atomic<int32_t> g_defaultLength{151};
// Whether the operator holds Ctrl, which keeps keys from being scaled by a
// resize; never without the user interface's modifier-key service.
bool CtrlKeyHeld()
{
    const orvia::IModifierKeys* keys = orvia::Service<orvia::IModifierKeys>();
    return keys && keys->IsCtrlHeld();
}

// The display name a new track takes.
QString TrackName(int32_t attributeId)
{
    if (const char* name = attr::SharedName(attributeId)) {
        return QString::fromLatin1(name);
    }
    return QString::fromStdString(attr::SurfaceTextureName(attributeId));
}

// Keys of these attributes may be deleted at the transformation's first frame.
bool MayDeleteAtStart(int32_t attributeId)
{
    return attributeId == attr::AoE || attributeId == attr::PlaybackEvent
        || attributeId == attr::Transparency;
}

// Attributes a state does not hand on to the transformation that inherits it.
bool IsNeverInherited(int32_t attributeId)
{
    return attributeId == attr::AoE || attributeId == attr::EffectPct
        || attributeId == attr::PlaybackEvent;
}

bool IsQuaternionComponent(int32_t attributeId)
{
    return attributeId >= attr::QuaternionRotationX && attributeId <= attr::QuaternionRotationW;
}

// A key supplied whole by a caller: the checks SetKey makes, and handles
// that are either usable or marked absent.
bool IsValidKeyData(const KeyFrame& key)
{
    const auto handleOk = [](const KeyPoint& h) {
        return KeyFrame::IsHandle(h) || (h.frame <= KeyFrame::kNoHandle && std::isfinite(h.value));
    };
    return std::isfinite(key.value) && orvia::interp::IsKnownKind(key.interpolation)
        && orvia::interp::IsKnownKind(key.previousInterpolation) && key.easeTime >= 0
        && handleOk(key.outHandle) && handleOk(key.inHandle);
}

} // namespace

CTransformation::CTransformation(int32_t /*flag*/)
{
    m_def.length = GetDefaultLength();
}

CTransformation::CTransformation(const QString& name, IAnimationNode* node) : m_node(node)
{
    m_def.name = name;
    m_def.length = GetDefaultLength();
}

CTransformation::CTransformation(const CTransformation& other)
{
    std::scoped_lock lock(other.m_definitionLock);
    m_def = other.m_def;
    m_tracks = CopyTracks(other.m_tracks);
    m_imported = other.m_imported;
    m_external = other.m_external;
    if (const auto* codec = orvia::Service<orvia::IEventChainCodec>()) {
        for (const auto& [handle, chain] : other.m_eventChains.Chains()) {
            m_eventChains.AdoptAt(handle, codec->Copy(*chain, *this));
        }
    }
    if (other.m_hotSpots) {
        if (const auto* hotSpots = orvia::Service<orvia::ITransformationHotSpotCodec>()) {
            m_hotSpots = hotSpots->Copy(*other.m_hotSpots, *this);
        }
    }
}

orvia::ITransformationHotSpotSet* CTransformation::GetHotSpotSet()
{
    std::scoped_lock lock(m_definitionLock);
    if (!m_hotSpots) {
        if (const auto* codec = orvia::Service<orvia::ITransformationHotSpotCodec>()) {
            m_hotSpots = codec->Make(*this);
        }
    }
    return m_hotSpots.get();
}

orvia::ITransformationHotSpotSet* CTransformation::FindHotSpotSet() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_hotSpots.get();
}

double CTransformation::AdoptEventChain(std::unique_ptr<orvia::IEventChain> chain)
{
    std::scoped_lock lock(m_definitionLock);
    return static_cast<double>(m_eventChains.Adopt(std::move(chain)));
}

orvia::IEventChain* CTransformation::FindEventChain(double keyValue) const
{
    std::scoped_lock lock(m_definitionLock);
    return m_eventChains.Find(orvia::EventChainTable::HandleOf(keyValue));
}

std::unique_ptr<orvia::IEventChain> CTransformation::ReleaseEventChain(double keyValue)
{
    std::scoped_lock lock(m_definitionLock);
    return m_eventChains.Release(orvia::EventChainTable::HandleOf(keyValue));
}

std::vector<orvia::IEventChain*> CTransformation::GetEventChains() const
{
    std::scoped_lock lock(m_definitionLock);
    std::vector<orvia::IEventChain*> chains;
    for (const auto& [handle, chain] : m_eventChains.Chains()) {
        chains.push_back(chain.get());
    }
    return chains;
}

CTransformation::~CTransformation() = default;

int32_t CTransformation::GetDefaultLength()
{
    return g_defaultLength.load();
}

bool CTransformation::SetDefaultLength(int32_t length)
{
    if (length < 1 || length > kMaxLength) {
        return false;
    }
    g_defaultLength.store(length);
    return true;
}

// ---------------------------------------------------------------------------
// Identity, owner, timing and settings

QString CTransformation::GetName() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.name;
}

void CTransformation::SetName(const QString& name)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.name = name;
}

void CTransformation::SetNode(IAnimationNode* node, bool keep)
{
    m_node = node;
    double unused = 0.0;
    if (keep || !node || node->GetAttributeDefault(attr::TexXScale, unused)) {
        return;
    }
    for (int32_t id : {attr::TexXScale, attr::TexX2Scale, attr::TexX3Scale, attr::TexX4Scale, attr::TexYScale,
                       attr::TexY2Scale, attr::TexY4Scale}) {
        if (!HasKeyTrack(id)) {
            SetKey(id, 0, 1.0);
        }
    }
}

int32_t CTransformation::GetStart() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.start;
}

bool CTransformation::SetStart(int32_t frame)
{
    if (frame < 0 || frame > kMaxStart) {
        return false;
    }
    std::scoped_lock lock(m_definitionLock);
    m_def.start = frame;
    return true;
}

int32_t CTransformation::GetLength() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.length;
}

int32_t CTransformation::GetEnd() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.start + m_def.length - 1;
}

bool CTransformation::IsFrameInside(int32_t relativeFrame) const
{
    std::scoped_lock lock(m_definitionLock);
    return Inside(relativeFrame);
}

bool CTransformation::Resize(float lastFrame, bool scaleKeys, bool force)
{
    if (!std::isfinite(lastFrame) || lastFrame < 0.0f || lastFrame >= static_cast<float>(kMaxLength)) {
        return false;
    }
    const int32_t newLast = static_cast<int32_t>(std::lround(lastFrame));
    const bool scale = scaleKeys && (force || !CtrlKeyHeld());
    std::scoped_lock lock(m_definitionLock);
    const int32_t oldLast = m_def.length - 1;
    if (scale && oldLast > 0 && newLast != oldLast) {
        const double factor = static_cast<double>(newLast) / oldLast;
        ScaleKeyFrames(factor);
        ScaleDBLinks(factor, newLast);
    } else if (newLast < oldLast) {
        for (auto& [id, track] : m_tracks) {
            track->TrimAfter(ToKeyUnits(newLast));
        }
        ScaleDBLinks(1.0, newLast);
    }
    m_def.length = newLast + 1;
    return true;
}

bool CTransformation::SaveTiming()
{
    std::scoped_lock lock(m_definitionLock);
    if (m_savedStart < 0) {
        m_savedStart = m_def.start;
        m_savedLength = m_def.length;
    }
    return true;
}

bool CTransformation::RestoreTiming()
{
    std::scoped_lock lock(m_definitionLock);
    if (m_savedStart < 0) {
        return false;
    }
    m_def.start = m_savedStart;
    m_def.length = m_savedLength;
    m_savedStart = -1;
    m_savedLength = -1;
    return true;
}

int32_t CTransformation::GetSavedStart() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_savedStart;
}

bool CTransformation::GetHoldFirst() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.holdFirst;
}

void CTransformation::SetHoldFirst(bool hold)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.holdFirst = hold;
}

bool CTransformation::GetHoldLast() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.holdLast;
}

void CTransformation::SetHoldLast(bool hold)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.holdLast = hold;
}

bool CTransformation::IsDisabled() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.disabled;
}

void CTransformation::SetDisabled(bool disabled)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.disabled = disabled;
}

bool CTransformation::GetLoop() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.loop;
}

void CTransformation::SetLoop(bool loop)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.loop = loop;
}

bool CTransformation::GetAllowSmoothLoop() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.allowSmoothLoop;
}

void CTransformation::SetAllowSmoothLoop(bool allow)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.allowSmoothLoop = allow;
}

bool CTransformation::IsSmoothLoop() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.loop && m_def.allowSmoothLoop;
}

bool CTransformation::IsInterlaced() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.interlaced;
}

void CTransformation::SetInterlaced(bool interlaced)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.interlaced = interlaced;
}

bool CTransformation::GetFieldMode() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.fieldDoubled;
}

void CTransformation::SetFieldMode(bool on)
{
    std::scoped_lock lock(m_definitionLock);
    if (on == m_def.fieldDoubled) {
        return;
    }
    for (auto& [id, track] : m_tracks) {
        track->ScaleTime(on ? 2.0 : 0.5, on);
    }
    m_def.fieldDoubled = on;
}

QString CTransformation::GetNextTransformationName() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.nextName;
}

void CTransformation::SetNextTransformationName(const QString& name)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.nextName = name;
}

uint32_t CTransformation::GetInheritFlags() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.inheritFlags;
}

void CTransformation::SetInheritFlags(uint32_t flags)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.inheritFlags = flags;
}

bool CTransformation::TakesOverCurrentFrame() const
{
    return (GetInheritFlags() & kInheritFrameBits) == kInheritFrameBits;
}

QString CTransformation::GetInheritNodeName() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.inheritNodeName;
}

int32_t CTransformation::GetInheritNodeKind() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.inheritNodeKind;
}

void CTransformation::SetInheritNode(const QString& name, int32_t kind)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.inheritNodeName = name;
    m_def.inheritNodeKind = kind;
}

QString CTransformation::GetInheritSceneName() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.inheritSceneName;
}

int32_t CTransformation::GetInheritSceneKind() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.inheritSceneKind;
}

void CTransformation::SetInheritScene(const QString& name, int32_t kind)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.inheritSceneName = name;
    m_def.inheritSceneKind = kind;
}

std::vector<int32_t> CTransformation::GetAttributeIds() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.attributeIds;
}

void CTransformation::SetAttributeIds(std::vector<int32_t> ids)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.attributeIds = std::move(ids);
}

int32_t CTransformation::GetAutoFollowFrame() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.autoFollowFrame;
}

void CTransformation::SetAutoFollowFrame(int32_t frame)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.autoFollowFrame = frame;
}

bool CTransformation::GetAutoFollowKeysPending() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_def.autoFollowKeysPending;
}

void CTransformation::SetAutoFollowKeysPending(bool pending)
{
    std::scoped_lock lock(m_definitionLock);
    m_def.autoFollowKeysPending = pending;
}

std::shared_ptr<IImportedAnimation> CTransformation::GetImportedAnimation() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_imported;
}

void CTransformation::SetImportedAnimation(std::shared_ptr<IImportedAnimation> binding)
{
    std::scoped_lock lock(m_definitionLock);
    m_imported = std::move(binding);
}

std::shared_ptr<IExternalAnimationSource> CTransformation::GetExternalSource() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_external;
}

void CTransformation::SetExternalSource(std::shared_ptr<IExternalAnimationSource> source)
{
    std::scoped_lock lock(m_definitionLock);
    m_external = std::move(source);
}

// ---------------------------------------------------------------------------
// Keys

CKeyTrack& CTransformation::TrackFor(int32_t attributeId)
{
    auto& slot = m_tracks[attributeId];
    if (!slot) {
        slot = std::make_unique<CKeyTrack>(attributeId, TrackName(attributeId));
        if (m_def.fieldDoubled) {
            slot->ScaleTime(1.0, true);   // an empty track: only its mode changes
        }
    }
    return *slot;
}

const CKeyTrack* CTransformation::FindTrack(int32_t attributeId) const
{
    const auto it = m_tracks.find(attributeId);
    return it == m_tracks.end() ? nullptr : it->second.get();
}

bool CTransformation::SetKey(int32_t attributeId, int32_t frame, double value, int32_t interpolation,
                             uint32_t flags, bool firstKey)
{
    // A loop's iterations may be unbounded (+infinity: a loop without end);
    // every other value must be finite.
    const bool endlessLoop = attributeId == orvia::attr::LoopIterations && value == HUGE_VAL;
    if (attributeId < 0 || (!std::isfinite(value) && !endlessLoop) || !orvia::interp::IsKnownKind(interpolation)) {
        return false;
    }
    std::shared_ptr<IImportedAnimation> binding;
    {
        std::scoped_lock lock(m_definitionLock);
        if (!Inside(frame)) {
            return false;
        }
        CKeyTrack& track = TrackFor(attributeId);
        KeyFrame* existing = track.FindKey(ToKeyUnits(frame));
        if (existing && (flags & kKeepKeyParams) && !firstKey) {
            existing->value = value;
            if (interpolation != orvia::interp::Default && interpolation != existing->interpolation) {
                existing->previousInterpolation = existing->interpolation;
                existing->interpolation = interpolation;
            }
        } else {
            KeyFrame key;
            key.value = value;
            key.interpolation = CKeyTrack::ResolveInterpolation(interpolation);
            track.SetKey(ToKeyUnits(frame), key);
        }
        binding = m_imported;
    }
    // A bound transformation's key edits reach the imported curves too.
    if (binding) {
        binding->WriteKey(attributeId, frame, value, true);
    }
    return true;
}

bool CTransformation::DeleteKey(int32_t attributeId, int32_t frame, bool reevaluate)
{
    if (frame < 0 || (frame == 0 && !MayDeleteAtStart(attributeId))) {
        return false;
    }
    std::shared_ptr<IImportedAnimation> binding;
    std::unique_ptr<orvia::IEventChain> disposed;
    {
        std::scoped_lock lock(m_definitionLock);
        if (!Inside(frame)) {
            return false;
        }
        const auto it = m_tracks.find(attributeId);
        const KeyFrame* key = it == m_tracks.end() ? nullptr : it->second->FindKey(ToKeyUnits(frame));
        const double value = key ? key->value : 0.0;
        if (it == m_tracks.end() || !it->second->RemoveKey(ToKeyUnits(frame))) {
            return false;
        }
        if (attributeId == orvia::attr::PlaybackEvent) {
            // The key's chain goes with it.
            disposed = m_eventChains.Release(orvia::EventChainTable::HandleOf(value));
        }
        if (it->second->IsEmpty()) {
            m_tracks.erase(it);
        }
        m_def.dbLinks.erase(DBLinkKey(attributeId, frame));
        binding = m_imported;
    }
    if (binding) {
        binding->DeleteKey(attributeId, frame);
    }
    if (reevaluate && m_node) {
        m_node->RefreshAnimationState(*this);
    }
    return true;
}

void CTransformation::ReverseKeyFrames()
{
    std::scoped_lock lock(m_definitionLock);
    const int32_t last = m_def.length - 1;
    if (last < 0)
        return;
    for (auto& [id, track] : m_tracks)
        track->Reverse(ToKeyUnits(last));
    std::map<uint32_t, KeyDBLink> reversed;
    for (auto& [key, link] : m_def.dbLinks) {
        const auto frame = static_cast<int32_t>(key & 0xFFFFu);
        const int32_t to = frame <= last ? last - frame : frame;
        reversed.insert_or_assign(DBLinkKey(static_cast<int32_t>(key >> 16), to), std::move(link));
    }
    m_def.dbLinks.swap(reversed);
}

bool CTransformation::MoveKey(int32_t attributeId, int32_t from, int32_t to)
{
    std::scoped_lock lock(m_definitionLock);
    if (!Inside(from) || !Inside(to)) {
        return false;
    }
    const auto it = m_tracks.find(attributeId);
    const KeyFrame* key = it == m_tracks.end() ? nullptr : it->second->FindKey(ToKeyUnits(from));
    if (!key) {
        return false;
    }
    if (from != to) {
        KeyFrame moved = *key;
        moved.ShiftTime(ToKeyUnits(to) - ToKeyUnits(from));
        it->second->RemoveKey(ToKeyUnits(from));
        it->second->SetKey(ToKeyUnits(to), moved);
        // The key's database link moves with it; a link at `to` is replaced.
        m_def.dbLinks.erase(DBLinkKey(attributeId, to));
        const auto link = m_def.dbLinks.find(DBLinkKey(attributeId, from));
        if (link != m_def.dbLinks.end()) {
            KeyDBLink moving = std::move(link->second);
            m_def.dbLinks.erase(link);
            m_def.dbLinks.emplace(DBLinkKey(attributeId, to), std::move(moving));
        }
    }
    return true;
}

KeyFrame* CTransformation::FindKey(int32_t attributeId, int32_t frame)
{
    std::scoped_lock lock(m_definitionLock);
    const auto it = m_tracks.find(attributeId);
    return it == m_tracks.end() ? nullptr : it->second->FindKey(ToKeyUnits(frame));
}

bool CTransformation::GetKeyData(int32_t attributeId, int32_t frame, KeyFrame& key) const
{
    std::scoped_lock lock(m_definitionLock);
    const CKeyTrack* track = FindTrack(attributeId);
    const KeyFrame* found = track && Inside(frame) ? track->FindKey(ToKeyUnits(frame)) : nullptr;
    if (!found) {
        return false;
    }
    key = *found;
    if (m_def.fieldDoubled) {
        key.ScaleTime(0.5);
    }
    return true;
}

bool CTransformation::SetKeyData(int32_t attributeId, int32_t frame, const KeyFrame& key)
{
    if (attributeId < 0 || !IsValidKeyData(key)) {
        return false;
    }
    std::scoped_lock lock(m_definitionLock);
    if (!Inside(frame)) {
        return false;
    }
    KeyFrame stored = key;
    if (m_def.fieldDoubled) {
        stored.ScaleTime(2.0);
    }
    TrackFor(attributeId).SetKey(ToKeyUnits(frame), stored);
    return true;
}

int32_t CTransformation::GetFirstKeyFrame(int32_t attributeId) const
{
    std::scoped_lock lock(m_definitionLock);
    const CKeyTrack* track = FindTrack(attributeId);
    return track && !track->IsEmpty() ? ToFrames(track->GetKeys().begin()->first) : -1;
}

int32_t CTransformation::GetNextKeyFrame(int32_t attributeId, int32_t frame, double* value) const
{
    std::scoped_lock lock(m_definitionLock);
    const CKeyTrack* track = FindTrack(attributeId);
    if (!track) {
        return -1;
    }
    const auto it = track->GetKeys().upper_bound(ToKeyUnits(frame));
    if (it == track->GetKeys().end()) {
        return -1;
    }
    if (value) {
        *value = it->second.value;
    }
    return ToFrames(it->first);
}

int32_t CTransformation::GetPrevKeyFrame(int32_t attributeId, int32_t frame, double* value) const
{
    std::scoped_lock lock(m_definitionLock);
    const CKeyTrack* track = FindTrack(attributeId);
    if (!track) {
        return -1;
    }
    const auto it = track->GetKeys().lower_bound(ToKeyUnits(frame));
    if (it == track->GetKeys().begin()) {
        return -1;
    }
    const auto prev = std::prev(it);
    if (value) {
        *value = prev->second.value;
    }
    return ToFrames(prev->first);
}

int32_t CTransformation::GetNextKeyFrameAny(int32_t frame) const
{
    std::scoped_lock lock(m_definitionLock);
    int32_t best = -1;
    for (const auto& [id, track] : m_tracks) {
        const auto it = track->GetKeys().upper_bound(ToKeyUnits(frame));
        if (it != track->GetKeys().end() && (best < 0 || ToFrames(it->first) < best)) {
            best = ToFrames(it->first);
        }
    }
    return best;
}

int32_t CTransformation::GetPrevKeyFrameAny(int32_t frame) const
{
    std::scoped_lock lock(m_definitionLock);
    int32_t best = -1;
    for (const auto& [id, track] : m_tracks) {
        const auto it = track->GetKeys().lower_bound(ToKeyUnits(frame));
        if (it != track->GetKeys().begin()) {
            best = std::max(best, ToFrames(std::prev(it)->first));
        }
    }
    return best;
}

bool CTransformation::GetKeyParams(int32_t frame, int32_t attributeId, int32_t* easeTime, int32_t* kind,
                                   int32_t* previousKind) const
{
    std::scoped_lock lock(m_definitionLock);
    const CKeyTrack* track = FindTrack(attributeId);
    const KeyFrame* key = track && Inside(frame) ? track->FindKey(ToKeyUnits(frame)) : nullptr;
    if (!key) {
        return false;
    }
    if (easeTime) {
        *easeTime = ToFrames(key->easeTime);
    }
    if (kind) {
        *kind = key->interpolation;
    }
    if (previousKind) {
        *previousKind = key->previousInterpolation;
    }
    return true;
}

bool CTransformation::SetKeyParams(int32_t frame, int32_t attributeId, int32_t easeTime, int32_t kind,
                                   bool rememberKind)
{
    if (easeTime < 0 || easeTime > kMaxLength || !orvia::interp::IsKnownKind(kind)) {
        return false;
    }
    std::scoped_lock lock(m_definitionLock);
    const auto it = m_tracks.find(attributeId);
    KeyFrame* key = it != m_tracks.end() && Inside(frame) ? it->second->FindKey(ToKeyUnits(frame)) : nullptr;
    if (!key) {
        return false;
    }
    key->easeTime = ToKeyUnits(easeTime);
    if (kind != orvia::interp::Default && kind != key->interpolation) {
        if (rememberKind) {
            key->previousInterpolation = key->interpolation;
        }
        key->interpolation = kind;
    }
    return true;
}

int32_t CTransformation::GetNextKeyedAttribute(int32_t after, int32_t frame) const
{
    std::scoped_lock lock(m_definitionLock);
    for (auto it = m_tracks.upper_bound(after); it != m_tracks.end(); ++it) {
        if (it->second->FindKey(ToKeyUnits(frame))) {
            return it->first;
        }
    }
    return -1;
}

int32_t CTransformation::CountKeysAtFrame(int32_t frame) const
{
    std::scoped_lock lock(m_definitionLock);
    return static_cast<int32_t>(std::count_if(m_tracks.begin(), m_tracks.end(), [&](const auto& entry) {
        return entry.second->FindKey(ToKeyUnits(frame)) != nullptr;
    }));
}

int32_t CTransformation::GetLastAttributeId() const
{
    std::scoped_lock lock(m_definitionLock);
    return m_tracks.empty() ? attr::kSharedCount : m_tracks.rbegin()->first;
}

int32_t CTransformation::GetMaxValueFrame(int32_t attributeId) const
{
    std::scoped_lock lock(m_definitionLock);
    const CKeyTrack* track = FindTrack(attributeId);
    if (!track || track->IsEmpty()) {
        return -1;
    }
    const auto best = std::max_element(track->GetKeys().begin(), track->GetKeys().end(),
                                       [](const auto& a, const auto& b) { return a.second.value < b.second.value; });
    return ToFrames(best->first);
}

bool CTransformation::HasKeyTrack(int32_t attributeId) const
{
    std::scoped_lock lock(m_definitionLock);
    return FindTrack(attributeId) != nullptr;
}

bool CTransformation::HasKeys() const
{
    std::scoped_lock lock(m_definitionLock);
    return std::any_of(m_tracks.begin(), m_tracks.end(), [](const auto& entry) { return !entry.second->IsEmpty(); });
}

bool CTransformation::IsStatic() const
{
    std::scoped_lock lock(m_definitionLock);
    return std::all_of(m_tracks.begin(), m_tracks.end(), [](const auto& entry) { return entry.second->IsConstant(); });
}

const CKeyTrack* CTransformation::GetKeyTrack(int32_t attributeId) const
{
    std::scoped_lock lock(m_definitionLock);
    return FindTrack(attributeId);
}

CKeyTrack* CTransformation::GetKeyTrack(int32_t attributeId)
{
    std::scoped_lock lock(m_definitionLock);
    const auto it = m_tracks.find(attributeId);
    return it == m_tracks.end() ? nullptr : it->second.get();
}

std::vector<int32_t> CTransformation::GetTrackIds() const
{
    std::scoped_lock lock(m_definitionLock);
    std::vector<int32_t> ids;
    ids.reserve(m_tracks.size());
    for (const auto& entry : m_tracks) {
        ids.push_back(entry.first);
    }
    return ids;
}

bool CTransformation::RemoveKeyTrack(int32_t attributeId)
{
    std::scoped_lock lock(m_definitionLock);
    return m_tracks.erase(attributeId) != 0;
}

bool CTransformation::MoveKeyTrack(int32_t fromId, int32_t toId)
{
    std::scoped_lock lock(m_definitionLock);
    const auto from = m_tracks.find(fromId);
    if (fromId == toId || from == m_tracks.end() || !from->second) {
        return false;
    }
    auto moved = std::make_unique<CKeyTrack>(toId, TrackName(toId));
    if (from->second->IsFieldResolution()) {
        moved->ScaleTime(1.0, true);
    }
    for (const auto& [frame, key] : from->second->GetKeys()) {
        moved->SetKey(frame, key);
    }
    m_tracks.erase(from);
    m_tracks[toId] = std::move(moved);
    return true;
}

void CTransformation::ClearKeys()
{
    std::scoped_lock lock(m_definitionLock);
    CKeyTrack::Clear(m_tracks);
}

uint32_t CTransformation::DBLinkKey(int32_t attributeId, int32_t frame)
{
    return (static_cast<uint32_t>(attributeId) << 16) | (static_cast<uint32_t>(frame) & 0xFFFFu);
}

KeyDBLink* CTransformation::GetKeyDBLink(int32_t attributeId, int32_t frame, bool create)
{
    std::scoped_lock lock(m_definitionLock);
    const uint32_t key = DBLinkKey(attributeId, frame);
    auto it = m_def.dbLinks.find(key);
    if (it == m_def.dbLinks.end()) {
        if (!create) {
            return nullptr;
        }
        it = m_def.dbLinks.emplace(key, KeyDBLink{}).first;
    }
    return &it->second;
}

void CTransformation::ScaleKeyFrames(double factor)
{
    for (auto& [id, track] : m_tracks) {
        if (m_def.fieldDoubled) {
            track->ScaleTime(0.5, false);
            track->ScaleTime(factor, false);
            track->ScaleTime(2.0, true);
        } else {
            track->ScaleTime(factor, false);
        }
    }
}

void CTransformation::ScaleDBLinks(double factor, int32_t lastFrame)
{
    std::map<uint32_t, KeyDBLink> kept;
    for (const auto& [key, link] : m_def.dbLinks) {
        const int32_t frame = static_cast<int32_t>(std::lround((key & 0xFFFFu) * factor));
        if (frame <= lastFrame) {
            kept.insert_or_assign(DBLinkKey(static_cast<int32_t>(key >> 16), frame), link);
        }
    }
    m_def.dbLinks.swap(kept);
}

CKeyTrack::TrackMap CTransformation::CopyTracks(const CKeyTrack::TrackMap& tracks)
{
    CKeyTrack::TrackMap copy;
    for (const auto& [id, track] : tracks) {
        copy.emplace(id, std::make_unique<CKeyTrack>(*track));
    }
    return copy;
}

// ---------------------------------------------------------------------------
// Copies and inheritance

void CTransformation::CopyFrom(const CTransformation& other)
{
    if (&other == this) {
        return;
    }
    std::scoped_lock lock(m_definitionLock, other.m_definitionLock);
    const QString name = m_def.name;
    m_def = other.m_def;
    m_def.name = name;
    m_tracks = CopyTracks(other.m_tracks);
}

void CTransformation::Inherit(std::shared_ptr<IImportedAnimation> binding, const CAnimationState* source)
{
    std::scoped_lock lock(m_definitionLock);
    if (binding) {
        m_imported = std::move(binding);
    }
    m_inheritedValues.clear();
    if (!source) {
        return;
    }
    const auto& listed = m_def.attributeIds;
    for (int32_t id = source->GetNextAttribute(-1); id != -1; id = source->GetNextAttribute(id)) {
        const bool wanted = listed.empty() ? !IsNeverInherited(id)
                                           : std::find(listed.begin(), listed.end(), id) != listed.end();
        const double value = source->GetAttribute(id, true);
        if (wanted && std::isfinite(value)) {
            m_inheritedValues[id] = value;
        }
    }
}

// ---------------------------------------------------------------------------
// Evaluation

int32_t CTransformation::FieldPosition(int32_t relativeFrame, int32_t field, bool fieldOneFirst)
{
    const int32_t subField = fieldOneFirst ? (field != 1 ? 1 : 0) : (field != 2 ? 1 : 0);
    return relativeFrame * 2 + subField;
}

bool CTransformation::Evaluate(CAnimationState& state, int32_t relativeFrame, int32_t field,
                               const EvaluationOptions& options) const
{
    if (field < 0 || field > 2) {
        return false;
    }
    std::scoped_lock lock(m_definitionLock);
    if (relativeFrame < 0) {
        if (!m_def.holdFirst) {
            return false;
        }
        relativeFrame = 0;
        if (field != 0) {
            field = options.fieldOneFirst ? 1 : 2;
        }
    } else if (relativeFrame > m_def.length - 1) {
        if (!m_def.holdLast) {
            return false;
        }
        relativeFrame = m_def.length - 1;
    }
    const bool fields = field != 0;
    const int32_t position = fields ? FieldPosition(relativeFrame, field, options.fieldOneFirst) : relativeFrame;
    EvaluateLocked(state, relativeFrame, field, position, fields, options.useQuaternions);
    return true;
}

void CTransformation::EvaluateTracks(CAnimationState& state, int32_t relativeFrame, int32_t field,
                                     int32_t position, bool fields, bool useQuaternions) const
{
    std::scoped_lock lock(m_definitionLock);
    EvaluateLocked(state, relativeFrame, field, position, fields, useQuaternions);
}

void CTransformation::EvaluateLocked(CAnimationState& state, int32_t relativeFrame, int32_t field,
                                     int32_t position, bool fields, bool useQuaternions) const
{
    if (state.IsApplying()) {
        return;
    }
    CAttributeMap& values = state.GetAttributeMap();
    values.Clear();
    double xyz[3] = {0.0, 0.0, 0.0};
    const bool external = m_external && m_external->GetPosition(position, fields, xyz);
    CKeyTrack::ValueOptions options;
    if (IsSmoothLoopLocked()) {
        options.loopLength = m_def.fieldDoubled ? 2.0 * m_def.length : m_def.length;
    }
    bool quaternionsDone = false;
    for (const auto& [id, track] : m_tracks) {
        if (quaternionsDone && IsQuaternionComponent(id)) {
            continue;
        }
        const auto inherited = m_inheritedValues.find(id);
        options.startValue = inherited == m_inheritedValues.end() ? nullptr : &inherited->second;
        double value = 0.0;
        if (external && id >= attr::XPosition && id <= attr::ZPosition) {
            value = xyz[id];
        } else if (!m_imported || !m_imported->GetValue(id, relativeFrame, field, value)) {
            value = track->ValueAt(track->ToKeyTime(position, fields), options);
        }
        values.SetValue(id, value);
        if (id == attr::QuaternionRotation && useQuaternions) {
            quaternionsDone = EvaluateQuaternions(values, position, fields);
        }
    }
    // Inherited values of attributes this transformation does not key.
    for (const auto& [id, value] : m_inheritedValues) {
        if (!values.HasAttribute(id)) {
            values.SetValue(id, value);
        }
    }
    state.SetTransformation(this);
    state.SetOwner(m_node ? m_node : state.GetOwner());
    state.SetFrames(relativeFrame, m_def.start + relativeFrame, field);
}

bool CTransformation::IsSmoothLoopLocked() const
{
    return m_def.loop && m_def.allowSmoothLoop;
}

bool CTransformation::EvaluateQuaternions(CAttributeMap& values, int32_t position, bool fields) const
{
    CQuaternionKeys::Tracks tracks;
    tracks.x = FindTrack(attr::QuaternionRotationX);
    tracks.y = FindTrack(attr::QuaternionRotationY);
    tracks.z = FindTrack(attr::QuaternionRotationZ);
    tracks.w = FindTrack(attr::QuaternionRotationW);
    tracks.spins = FindTrack(attr::QuaternionSpins);
    const CKeyTrack* any = tracks.w ? tracks.w : tracks.x ? tracks.x : tracks.y ? tracks.y : tracks.z;
    CQuaternion q;
    if (!any || !CQuaternionKeys::Evaluate(tracks, any->ToKeyTime(position, fields), q)) {
        return false;
    }
    values.SetValue(attr::QuaternionRotationX, q.x);
    values.SetValue(attr::QuaternionRotationY, q.y);
    values.SetValue(attr::QuaternionRotationZ, q.z);
    values.SetValue(attr::QuaternionRotationW, q.w);
    return true;
}

// ---------------------------------------------------------------------------
// Play state

void CTransformation::ResetPlayState(int32_t frame)
{
    m_play.Reset(frame);
    std::scoped_lock lock(m_definitionLock);
    m_def.autoFollowKeysPending = false;
    m_inheritedValues.clear();
}

bool CTransformation::IsRunning() const
{
    std::scoped_lock lock(m_definitionLock);
    if (m_def.disabled) {
        return false;
    }
    const int64_t relative = int64_t{m_play.GetCurrentFrame()} - m_def.start;
    return m_def.loop || m_play.IsPaused() || relative < m_def.length - 1;
}

int32_t CTransformation::ResolveFrame(int32_t frame) const
{
    std::scoped_lock lock(m_definitionLock);
    return m_play.Resolve(frame, m_def.start, m_def.length, m_def.loop);
}

bool CTransformation::Advance()
{
    std::scoped_lock lock(m_definitionLock);
    return m_play.Advance(m_def.start, m_def.length, m_def.loop);
}

void CTransformation::FollowOn(const CTransformation& previous)
{
    // The frame the one before stands at (its time base and current frame
    // together) was drawn; this one's current frame comes on the next,
    // after the output has moved every running transformation one frame on.
    const int32_t standsAt = previous.m_play.GetTimeBase() + previous.m_play.GetCurrentFrame();
    const int32_t from = m_play.GetCurrentFrame();
    m_play.SetTimeBase(standsAt + 1 - from);
    m_play.SetCurrentFrame(from - 1);
}

void CTransformation::SetPause(int32_t kind, int32_t argument)
{
    m_play.SetPause(kind, argument);
    CLogger::Instance().Log(1, "Scene", "SetPause %d @f%d %s", kind, m_play.GetCurrentFrame(), LogName().c_str());
}

std::string CTransformation::LogName() const
{
    if (m_node) {
        return m_node->GetAnimationOwnerName();
    }
    return GetName().toStdString();
}

// ---------------------------------------------------------------------------
// Record

bool CTransformation::Serialize(CArchive& ar, FrameRange range, bool anotherFollows, int32_t /*reserved*/)
{
    if (ar.IsStoring()) {
        CTransformationRecord::Store(*this, ar, range, anotherFollows);
        return anotherFollows;
    }
    return CTransformationRecord::Load(*this, ar);
}

bool CTransformation::Serialize(CArchive& ar)
{
    return Serialize(ar, FrameRange(), false, 0);
}
