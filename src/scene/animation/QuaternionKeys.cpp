#include "scene/animation/QuaternionKeys.h"

#include "gl/math/Quaternion.h"
#include "gl/math/QuaternionFunctions.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/KeyTrack.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

using Tracks = CQuaternionKeys::Tracks;

// Component tracks in the order that decides a segment's kind: W, X, Y, Z.
std::array<const CKeyTrack*, 4> KindOrder(const Tracks& t)
{
    return {t.w, t.x, t.y, t.z};
}

// The last key frame at or before `time` over the component tracks.
std::optional<int32_t> LastKeyAtOrBefore(const Tracks& t, double time)
{
    std::optional<int32_t> best;
    for (const CKeyTrack* track : KindOrder(t)) {
        if (!track) {
            continue;
        }
        const auto& keys = track->GetKeys();
        auto it = keys.upper_bound(static_cast<int32_t>(std::floor(time)));
        if (it != keys.begin() && (!best || std::prev(it)->first > *best)) {
            best = std::prev(it)->first;
        }
    }
    return best;
}

// The first key frame strictly after `frame` over the component tracks.
std::optional<int32_t> FirstKeyAfter(const Tracks& t, int32_t frame)
{
    std::optional<int32_t> best;
    for (const CKeyTrack* track : KindOrder(t)) {
        if (!track) {
            continue;
        }
        const auto it = track->GetKeys().upper_bound(frame);
        if (it != track->GetKeys().end() && (!best || it->first < *best)) {
            best = it->first;
        }
    }
    return best;
}

// The last key frame strictly before `frame`.
std::optional<int32_t> LastKeyBefore(const Tracks& t, int32_t frame)
{
    std::optional<int32_t> best;
    for (const CKeyTrack* track : KindOrder(t)) {
        if (!track) {
            continue;
        }
        const auto it = track->GetKeys().lower_bound(frame);
        if (it != track->GetKeys().begin() && (!best || std::prev(it)->first > *best)) {
            best = std::prev(it)->first;
        }
    }
    return best;
}

double ComponentAt(const CKeyTrack* track, double time, double neutral)
{
    return track ? track->ValueAt(time) : neutral;
}

// The normalised rotation at a key frame.
CQuaternion RotationAt(const Tracks& t, int32_t frame)
{
    CQuaternion q(static_cast<float>(ComponentAt(t.x, frame, 0.0)),
                  static_cast<float>(ComponentAt(t.y, frame, 0.0)),
                  static_cast<float>(ComponentAt(t.z, frame, 0.0)),
                  static_cast<float>(ComponentAt(t.w, frame, 1.0)));
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        return CQuaternion();
    }
    return q.Normalize();
}

// The key that shapes the segment starting at `frame`.
const KeyFrame* SegmentKey(const Tracks& t, int32_t frame)
{
    for (const CKeyTrack* track : KindOrder(t)) {
        if (track) {
            if (const KeyFrame* key = track->FindKey(frame)) {
                return key;
            }
        }
    }
    return nullptr;
}

bool IsFinite(const CQuaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

bool CQuaternionKeys::Evaluate(const Tracks& tracks, double time, CQuaternion& out)
{
    const std::optional<int32_t> k0 = LastKeyAtOrBefore(tracks, time);
    const std::optional<int32_t> k1 = FirstKeyAfter(tracks, k0 ? *k0 : INT32_MIN);
    if (!k0 && !k1) {
        return false;
    }
    if (!k0 || !k1 || *k0 == time) {
        out = RotationAt(tracks, k0 ? *k0 : *k1);
        return true;
    }
    const CQuaternion qA = RotationAt(tracks, *k0);
    const CQuaternion qB = RotationAt(tracks, *k1);
    const KeyFrame* key = SegmentKey(tracks, *k0);
    const int32_t kind = CKeyTrack::ResolveInterpolation(key ? key->interpolation : orvia::interp::Default);
    const double length = *k1 - *k0;
    const float u = static_cast<float>(
        orvia::interp::SegmentFraction(kind, time - *k0, length, key ? key->easeTime : 0));
    const double spinValue = ComponentAt(tracks.spins, *k1, 0.0);
    const int spins = std::isfinite(spinValue) && std::fabs(spinValue) < 1e6
        ? static_cast<int>(std::lround(spinValue)) : 0;

    CQuaternion q;
    if (kind == orvia::interp::Spline) {
        const std::optional<int32_t> before = LastKeyBefore(tracks, *k0);
        const std::optional<int32_t> after = FirstKeyAfter(tracks, *k1);
        const CQuaternion qBefore = before ? RotationAt(tracks, *before) : qA;
        const CQuaternion qAfter = after ? RotationAt(tracks, *after) : qB;
        CQuaternion a, b;
        QuaternionSquadControls(a, b, qA, qB, qBefore, qAfter);
        QuaternionSquadSpinShortest(q, qA, a, b, qB, u, spins);
    } else if (spins == 0) {
        QuaternionSlerpSpinShortest(q, qA, qB, u, 0);
    } else {
        QuaternionSlerpSpin(q, qA, qB, u, spins);
    }
    if (!IsFinite(q)) {
        QuaternionNlerp(q, qA, qB, u);
    }
    out = q.Normalize();
    return true;
}
