#include "scene/animation/KeyTrack.h"

#include "platform/archive/Archive.h"
#include "scene/animation/Attribute.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Interpolation.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

std::atomic<int32_t> g_defaultInterpolation{orvia::interp::Linear};

[[noreturn]] void ThrowBadRecord(const CArchive& ar)
{
    throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
}

bool IsStoredKind(int32_t kind)
{
    return orvia::interp::IsKnownKind(kind);
}

} // namespace

CKeyTrack::CKeyTrack(int32_t attributeId, const QString& name) : m_attributeId(attributeId), m_name(name)
{
}

CKeyTrack::CKeyTrack(const CKeyTrack& other)
    : m_attributeId(other.m_attributeId), m_name(other.m_name), m_keys(other.m_keys),
      m_fieldResolution(other.m_fieldResolution)
{
}

CKeyTrack::~CKeyTrack() = default;

int32_t CKeyTrack::GetDefaultInterpolation()
{
    return g_defaultInterpolation.load(std::memory_order_relaxed);
}

bool CKeyTrack::SetDefaultInterpolation(int32_t kind)
{
    if (kind < orvia::interp::Linear || !orvia::interp::IsKnownKind(kind)) {
        return false;
    }
    g_defaultInterpolation.store(kind, std::memory_order_relaxed);
    return true;
}

int32_t CKeyTrack::ResolveInterpolation(int32_t kind)
{
    return kind == orvia::interp::Default ? GetDefaultInterpolation() : kind;
}

KeyFrame* CKeyTrack::FindKey(int32_t frame)
{
    const auto it = m_keys.find(frame);
    if (it == m_keys.end()) {
        return nullptr;
    }
    InvalidateConstant();
    return &it->second;
}

const KeyFrame* CKeyTrack::FindKey(int32_t frame) const
{
    const auto it = m_keys.find(frame);
    return it == m_keys.end() ? nullptr : &it->second;
}

KeyFrame* CKeyTrack::FindKeyBefore(int32_t frame, bool exact)
{
    auto it = exact ? m_keys.upper_bound(frame) : m_keys.lower_bound(frame);
    if (it == m_keys.begin()) {
        return nullptr;
    }
    --it;
    InvalidateConstant();
    it->second.frame = it->first;
    return &it->second;
}

KeyFrame* CKeyTrack::GetNextKey(int32_t frame, bool atOrAfter)
{
    const auto it = atOrAfter ? m_keys.lower_bound(frame) : m_keys.upper_bound(frame);
    if (it == m_keys.end()) {
        return nullptr;
    }
    InvalidateConstant();
    it->second.frame = it->first;
    return &it->second;
}

KeyFrame& CKeyTrack::SetKey(int32_t frame, const KeyFrame& key)
{
    InvalidateConstant();
    KeyFrame& stored = m_keys.insert_or_assign(frame, key).first->second;
    stored.frame = frame;
    stored.attributeId = m_attributeId;
    return stored;
}

bool CKeyTrack::RemoveKey(int32_t frame)
{
    InvalidateConstant();
    return m_keys.erase(frame) != 0;
}

void CKeyTrack::ClearKeys()
{
    InvalidateConstant();
    m_keys.clear();
}

void CKeyTrack::ScaleTime(double factor, bool fieldResolution)
{
    InvalidateConstant();
    KeyMap scaled;
    for (const auto& [frame, key] : m_keys) {
        KeyFrame moved = key;
        moved.frame = frame;
        moved.ScaleTime(factor);
        scaled.insert_or_assign(moved.frame, moved);
    }
    m_keys.swap(scaled);
    m_fieldResolution = fieldResolution;
}

void CKeyTrack::ShiftTime(int32_t delta)
{
    InvalidateConstant();
    KeyMap shifted;
    for (const auto& [frame, key] : m_keys) {
        const int64_t to = int64_t{frame} + delta;
        if (to < 0 || to > INT32_MAX) {
            continue;
        }
        KeyFrame moved = key;
        moved.frame = frame;
        moved.ShiftTime(delta);
        shifted.insert_or_assign(moved.frame, moved);
    }
    m_keys.swap(shifted);
}

namespace {

KeyPoint KeyTrackMirrored(const KeyPoint& point, int32_t lastFrame)
{
    return KeyPoint{lastFrame - point.frame, point.value};
}

// The kind of a segment run backwards.
int32_t KeyTrackReversedKind(int32_t kind)
{
    constexpr int32_t kEaseIn = 3;
    constexpr int32_t kEaseOut = 4;
    return kind == kEaseIn ? kEaseOut : kind == kEaseOut ? kEaseIn : kind;
}

} // namespace

void CKeyTrack::Reverse(int32_t lastFrame)
{
    InvalidateConstant();
    std::vector<std::pair<int32_t, KeyFrame>> inside;
    KeyMap reversed;
    for (const auto& [frame, key] : m_keys) {
        if (frame >= 0 && frame <= lastFrame)
            inside.emplace_back(frame, key);
        else
            reversed.insert_or_assign(frame, key);
    }
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const KeyFrame& key = inside[i].second;
        KeyFrame turned = key;
        turned.frame = lastFrame - inside[i].first;
        turned.outHandle = key.HasInHandle() ? KeyTrackMirrored(key.inHandle, lastFrame) : key.inHandle;
        turned.inHandle = key.HasOutHandle() ? KeyTrackMirrored(key.outHandle, lastFrame) : key.outHandle;
        // A handle's arrowheads go with it.
        for (int arrow = 0; arrow < 2; ++arrow) {
            turned.outArrow[arrow] =
                key.HasInHandle() ? KeyTrackMirrored(key.inArrow[arrow], lastFrame) : key.inArrow[arrow];
            turned.inArrow[arrow] =
                key.HasOutHandle() ? KeyTrackMirrored(key.outArrow[arrow], lastFrame) : key.outArrow[arrow];
        }
        // The segment after the turned key is the one that led to it; the
        // first key (now the last) takes the last key's unused kind, so
        // that a second reversal restores every kind.
        const KeyFrame& segment = i > 0 ? inside[i - 1].second : inside.back().second;
        turned.interpolation = KeyTrackReversedKind(segment.interpolation);
        turned.easeTime = segment.easeTime;
        reversed.insert_or_assign(turned.frame, turned);
    }
    m_keys.swap(reversed);
}

void CKeyTrack::TrimAfter(int32_t lastFrame)
{
    InvalidateConstant();
    m_keys.erase(m_keys.upper_bound(lastFrame), m_keys.end());
}

double CKeyTrack::ToKeyTime(int32_t position, bool fields) const
{
    if (fields == m_fieldResolution) {
        return position;
    }
    return fields ? position * 0.5 : position * 2.0;
}

double CKeyTrack::KeyValue(KeyMap::const_iterator it, const ValueOptions& options) const
{
    return it->first == 0 && options.startValue ? *options.startValue : it->second.value;
}

double CKeyTrack::ValueAt(double time) const
{
    return ValueAt(time, ValueOptions());
}

double CKeyTrack::ValueAt(double time, const ValueOptions& options) const
{
    if (m_keys.empty()) {
        return options.startValue ? *options.startValue : 0.0;
    }
    // The first key after the whole frame at or before `time`.
    const double floorTime = std::floor(time);
    const auto next = floorTime >= INT32_MAX ? m_keys.end()
                    : floorTime < INT32_MIN  ? m_keys.begin()
                                             : m_keys.upper_bound(static_cast<int32_t>(floorTime));
    if (next == m_keys.begin()) {
        // Before the first key: from (0, 0.0) unless the track starts at or before 0.
        if (next->first <= 0) {
            return KeyValue(next, options);
        }
        const double start = options.startValue ? *options.startValue : 0.0;
        return time <= 0.0 ? start : orvia::interp::Evaluate(StartSegment(start, options), time);
    }
    const auto prev = std::prev(next);
    if (prev->first == time || next == m_keys.end()) {
        return KeyValue(prev, options);
    }
    return orvia::interp::Evaluate(KeySegment(prev, options), time);
}

orvia::interp::Segment CKeyTrack::StartSegment(double startValue, const ValueOptions& options) const
{
    orvia::interp::Segment s;
    s.f0 = 0.0;
    s.v0 = startValue;
    s.kind = GetDefaultInterpolation();
    SetLaterKey(s, m_keys.begin(), options);
    return s;
}

orvia::interp::Segment CKeyTrack::KeySegment(KeyMap::const_iterator prev, const ValueOptions& options) const
{
    orvia::interp::Segment s;
    const KeyFrame& key = prev->second;
    s.f0 = prev->first;
    s.v0 = KeyValue(prev, options);
    s.kind = ResolveInterpolation(key.interpolation);
    s.easeTime = key.easeTime;
    if (s.kind == orvia::interp::Spline && key.HasOutHandle()) {
        s.outHandle = &key.outHandle;
    }
    const auto last = std::prev(m_keys.end());
    if (prev != m_keys.begin()) {
        const auto before = std::prev(prev);
        s.hasPrev = true;
        s.fp = before->first;
        s.vp = KeyValue(before, options);
    } else if (options.loopLength > 0.0 && last != prev) {
        // Across the loop: the last key, one loop earlier.
        s.hasPrev = true;
        s.fp = last->first - options.loopLength;
        s.vp = KeyValue(last, options);
    }
    s.hasPrev = s.hasPrev && s.fp < s.f0;
    SetLaterKey(s, std::next(prev), options);
    return s;
}

void CKeyTrack::SetLaterKey(orvia::interp::Segment& s, KeyMap::const_iterator next,
                            const ValueOptions& options) const
{
    s.packedColour = m_attributeId == orvia::attr::RGBADiffuse;
    s.f1 = next->first;
    s.v1 = KeyValue(next, options);
    if (s.kind == orvia::interp::Spline && next->second.HasInHandle()) {
        s.inHandle = &next->second.inHandle;
    }
    const auto last = std::prev(m_keys.end());
    if (next != last) {
        const auto after = std::next(next);
        s.hasNext = true;
        s.fn = after->first;
        s.vn = KeyValue(after, options);
    } else if (options.loopLength > 0.0 && next != m_keys.begin()) {
        // Across the loop: the first key, one loop later.
        s.hasNext = true;
        s.fn = m_keys.begin()->first + options.loopLength;
        s.vn = KeyValue(m_keys.begin(), options);
    }
    s.hasNext = s.hasNext && s.fn > s.f1;
}

void CKeyTrack::GetValueAt(CAttribute& attribute, int32_t frame, bool fieldFrames) const
{
    attribute.SetValue(ValueAt(ToKeyTime(frame, fieldFrames)));
}

void CKeyTrack::Evaluate(const CKeyTrack* track, CAttribute& attribute, int32_t position, bool fieldsUsed)
{
    if (track) {
        track->GetValueAt(attribute, position, fieldsUsed);
    }
}

bool CKeyTrack::IsConstant() const
{
    const int8_t cached = m_constant.load(std::memory_order_relaxed);
    if (cached >= 0) {
        return cached == 1;
    }
    bool constant = false;
    if (m_attributeId == orvia::attr::PauseEnabled || m_attributeId == orvia::attr::AoE) {
        constant = false;
    } else if (m_keys.empty()) {
        constant = true;
    } else if (m_keys.size() == 1) {
        constant = m_keys.begin()->first == 0;
    } else {
        const double first = m_keys.begin()->second.value;
        constant = m_keys.size() > 2 || m_keys.begin()->first == 0;
        // Stops at the first key of another value: setting many keys one
        // by one asks this after each.
        for (auto entry = m_keys.begin(); constant && entry != m_keys.end(); ++entry) {
            constant = entry->second.value == first;
        }
    }
    m_constant.store(constant ? 1 : 0, std::memory_order_relaxed);
    return constant;
}

void CKeyTrack::Clear(TrackMap& tracks)
{
    tracks.clear();
}

void CKeyTrack::Store(CArchive& ar, const ValueCodec* codec) const
{
    ar << m_attributeId << m_name;
    ar.WriteCount(m_keys.size());
    for (const auto& [frame, key] : m_keys) {
        ar << frame;
        if (codec && codec->write && codec->attributeId == m_attributeId) {
            codec->write(ar, key.value);
        } else {
            ar << key.value;
        }
        ar << key.interpolation << key.previousInterpolation << key.easeTime;
        ar << key.outHandle.frame << key.outHandle.value << key.inHandle.frame << key.inHandle.value;
        ar << static_cast<uint8_t>(key.tangentLock != 0 ? 1 : 0);
    }
}

std::unique_ptr<CKeyTrack> CKeyTrack::Load(CArchive& ar, int32_t lastFrame, const ValueCodec* codec)
{
    int32_t id = 0;
    QString name;
    ar >> id >> name;
    if (id < 0) {
        ThrowBadRecord(ar);
    }
    auto track = std::make_unique<CKeyTrack>(id, name);
    // Read key by key: nothing is allocated by the stored count, and a count
    // larger than the data ends in endOfFile.
    const uint64_t count = ar.ReadCount();
    int32_t previousFrame = -1;
    for (uint64_t i = 0; i < count; ++i) {
        KeyFrame key;
        int32_t frame = 0;
        uint8_t lock = 0;
        ar >> frame >> key.value;
        if (codec && codec->read && codec->attributeId == id) {
            key.value = codec->read(ar, key.value);
        }
        ar >> key.interpolation >> key.previousInterpolation >> key.easeTime;
        ar >> key.outHandle.frame >> key.outHandle.value >> key.inHandle.frame >> key.inHandle.value;
        ar >> lock;
        const bool handlesFinite = std::isfinite(key.outHandle.frame) && std::isfinite(key.outHandle.value)
            && std::isfinite(key.inHandle.frame) && std::isfinite(key.inHandle.value);
        if (frame <= previousFrame || frame > lastFrame || !std::isfinite(key.value)
            || !IsStoredKind(key.interpolation) || !IsStoredKind(key.previousInterpolation)
            || key.easeTime < 0 || !handlesFinite || lock > 1) {
            ThrowBadRecord(ar);
        }
        key.tangentLock = lock;
        track->SetKey(frame, key);
        previousFrame = frame;
    }
    return track;
}
