// CSceneGraph's rotation form: a scene keeps its rotation keys as Euler
// angles (XRotation, YRotation, ZRotation in degrees) or as quaternions
// (QuaternionRotationX..W with QuaternionSpins for whole extra turns).
// Switching the form rewrites every node's rotation keys in the other form,
// so that the animation turns the same way after the switch.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "gl/math/Quaternion.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/ports/SceneDocument.h"

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace {

// The views' hint after the rotation form changed.
constexpr uint32_t kHintRotationFormChanged = 0x10016;
// Two quaternions this close to parallel count as the same rotation.
constexpr double kSameRotation = 1e-6;

// Relative frames of a track's keys (key units are fields in field mode).
void CollectKeyFrames(const CTransformation& transformation, int32_t attribute, std::set<int32_t>& frames)
{
    const CKeyTrack* track = transformation.GetKeyTrack(attribute);
    if (!track) {
        return;
    }
    for (const auto& [frame, key] : track->GetKeys()) {
        frames.insert(track->IsFieldResolution() ? frame / 2 : frame);
    }
}

// Whole turns between two angles in degrees, truncated toward zero.
int32_t WholeTurns(double from, double to)
{
    const double turns = std::trunc((to - from) / 360.0);
    return std::isfinite(turns) && std::fabs(turns) < 1e6 ? static_cast<int32_t>(turns) : 0;
}

// The turn count of the three axes that turns furthest; its sign (the turn
// direction) is kept, so that a backward spin is not lost.
int32_t LargestTurns(const int32_t turns[3])
{
    int32_t largest = 0;
    for (int32_t axis = 0; axis < 3; ++axis) {
        if (std::abs(turns[axis]) > std::abs(largest)) {
            largest = turns[axis];
        }
    }
    return largest;
}

double Reduced(double degrees)
{
    const double reduced = std::fmod(degrees, 360.0);
    return std::isfinite(reduced) ? reduced : 0.0;
}

void WriteQuaternionKeys(CNode& node, CTransformation& transformation)
{
    std::set<int32_t> frames;
    for (const int32_t attribute : {orvia::attr::XRotation, orvia::attr::YRotation, orvia::attr::ZRotation}) {
        CollectKeyFrames(transformation, attribute, frames);
    }
    const int32_t interpolation = CKeyTrack::GetDefaultInterpolation();
    CQuaternion previous;
    double previousAngles[3] = {0.0, 0.0, 0.0};
    bool first = true;
    for (const int32_t frame : frames) {
        double angles[3] = {0.0, 0.0, 0.0};
        if (const CAnimationState* state = node.EvaluateFrame(&transformation, transformation.GetStart() + frame, 0)) {
            angles[0] = state->GetAttribute(orvia::attr::XRotation, false);
            angles[1] = state->GetAttribute(orvia::attr::YRotation, false);
            angles[2] = state->GetAttribute(orvia::attr::ZRotation, false);
        }
        int32_t turns[3] = {0, 0, 0};
        if (!first) {
            for (int32_t axis = 0; axis < 3; ++axis) {
                turns[axis] = WholeTurns(previousAngles[axis], angles[axis]);
            }
        }
        CQuaternion rotation(Reduced(angles[0]), Reduced(angles[1]), Reduced(angles[2]));
        if (first) {
            previous = rotation;
        }
        const double dot = previous.Dot(rotation);
        if (std::fabs(std::fabs(dot) - 1.0) <= kSameRotation) {
            rotation = previous;
        } else if (dot < 0.0) {
            rotation = -rotation;
        }
        transformation.SetKey(orvia::attr::QuaternionRotationX, frame, rotation.x, interpolation);
        transformation.SetKey(orvia::attr::QuaternionRotationY, frame, rotation.y, interpolation);
        transformation.SetKey(orvia::attr::QuaternionRotationZ, frame, rotation.z, interpolation);
        transformation.SetKey(orvia::attr::QuaternionRotationW, frame, rotation.w, interpolation);
        transformation.SetKey(orvia::attr::QuaternionRotation, frame, 1.0, interpolation);
        transformation.SetKey(orvia::attr::QuaternionSpins, frame, LargestTurns(turns), interpolation);
        previous = rotation;
        for (int32_t axis = 0; axis < 3; ++axis) {
            previousAngles[axis] = angles[axis];
        }
        first = false;
    }
}

// The six quaternion tracks, when all exist with the same number of keys
// (at least one); otherwise empty.
std::vector<const CKeyTrack*> QuaternionTracks(const CTransformation& transformation)
{
    std::vector<const CKeyTrack*> tracks;
    for (int32_t attribute = orvia::attr::QuaternionRotation; attribute <= orvia::attr::QuaternionSpins; ++attribute) {
        const CKeyTrack* track = transformation.GetKeyTrack(attribute);
        if (!track || track->IsEmpty() || (!tracks.empty() && track->GetKeyCount() != tracks.front()->GetKeyCount())) {
            return {};
        }
        tracks.push_back(track);
    }
    return tracks;
}

struct EulerKey
{
    int32_t frame;
    int32_t interpolation;
    double angles[3];
};

// The angle equal to `degrees` modulo 360 that lies nearest `previous`.
double NearestTurn(double degrees, double previous)
{
    const double turns = std::round((previous - degrees) / 360.0);
    return std::isfinite(turns) ? degrees + 360.0 * turns : degrees;
}

// The Euler angles of each key. Each axis continues from the previous key
// (the nearest equal angle), and the whole turns that the key's spins add
// go to the axis that turns furthest into it, so that a rotation of 0 to
// 725 degrees comes back as 725.
std::vector<EulerKey> EulerKeysOf(const std::vector<const CKeyTrack*>& tracks)
{
    // Index order: 0 QuaternionRotation, 1..4 x, y, z, w, 5 spins.
    std::vector<CKeyTrack::KeyMap::const_iterator> at;
    for (const CKeyTrack* track : tracks) {
        at.push_back(track->GetKeys().begin());
    }
    const bool fields = tracks[1]->IsFieldResolution();
    const double toDegrees = 180.0 / std::numbers::pi;
    std::vector<EulerKey> keys;
    for (std::size_t index = 0; index < tracks.front()->GetKeyCount(); ++index) {
        const KeyFrame& xKey = at[1]->second;
        const CQuaternion rotation(static_cast<float>(xKey.value), static_cast<float>(at[2]->second.value),
                                   static_cast<float>(at[3]->second.value), static_cast<float>(at[4]->second.value));
        float euler[3] = {0.0f, 0.0f, 0.0f};
        rotation.GetEulerAngles(euler[0], euler[1], euler[2]);
        EulerKey key{fields ? at[1]->first / 2 : at[1]->first, xKey.interpolation, {}};
        int32_t furthest = 0;
        for (int32_t axis = 0; axis < 3; ++axis) {
            const double degrees = euler[axis] * toDegrees;
            key.angles[axis] = keys.empty() ? degrees : NearestTurn(degrees, keys.back().angles[axis]);
            if (!keys.empty()
                && std::fabs(key.angles[axis] - keys.back().angles[axis])
                       > std::fabs(key.angles[furthest] - keys.back().angles[furthest])) {
                furthest = axis;
            }
        }
        const double spins = at[5]->second.value;
        if (!keys.empty() && std::isfinite(spins) && std::fabs(spins) < 1e6) {
            key.angles[furthest] += 360.0 * std::trunc(spins);
        }
        keys.push_back(key);
        for (auto& it : at) {
            ++it;
        }
    }
    return keys;
}

void WriteEulerKeys(CTransformation& transformation)
{
    const std::vector<const CKeyTrack*> tracks = QuaternionTracks(transformation);
    if (tracks.empty()) {
        return;
    }
    // The keys are read first: writing Euler keys must not disturb the walk.
    for (const EulerKey& key : EulerKeysOf(tracks)) {
        transformation.SetKey(orvia::attr::XRotation, key.frame, key.angles[0], key.interpolation);
        transformation.SetKey(orvia::attr::YRotation, key.frame, key.angles[1], key.interpolation);
        transformation.SetKey(orvia::attr::ZRotation, key.frame, key.angles[2], key.interpolation);
    }
}

} // namespace

// One setting from its text (automation, property pages): "Rendering
// Mode", "Masking Mode", "Use Group Priority", "Group Priority Level",
// "View Frustum Culling" and "Use Quaternions" change the scene and are
// stored; any other key re-reads the order flags and answers false
// (SceneGraphRotationKeys.cpp).
bool CSceneGraph::SetSceneSetting(const QString& key, const QString& text)
{
    if (key == QLatin1String("Rendering Mode")) {
        SetRenderingMode(orvia::ParseRenderingMode(text));
    } else if (key == QLatin1String("Masking Mode")) {
        PublishMaskingMode(orvia::ParseMaskingMode(text), true);
    } else if (key == QLatin1String("Use Group Priority")) {
        SetGroupPriority(text == QLatin1String("1"), true);
    } else if (key == QLatin1String("Group Priority Level")) {
        SetOrderFlag(1, text == QLatin1String("Nested"));
    } else if (key == QLatin1String("View Frustum Culling")) {
        const bool on = text == QLatin1String("1");
        SetViewFrustumCulling(on);
        SetSceneSettingLong(key, on ? 1 : 0);
    } else if (key == QLatin1String("Use Quaternions")) {
        SetUseQuaternions(text == QLatin1String("1"));
    } else {
        GetPositivePushBack(true);
        GetCoplanarFix(true);
        GetUsePolygonOffset(true);
        return false;
    }
    return true;
}

// Switches between Euler and quaternion rotation keys: stores "Use
// Quaternions" and converts every node's rotation keys; nothing when the
// flag has that value already.
void CSceneGraph::SetUseQuaternions(bool use)
{
    if (d->m_useQuaternions.exchange(use) == use) {
        return;
    }
    SetSceneSettingLong(QStringLiteral("Use Quaternions"), use ? 1 : 0);
    d->ConvertRotationKeys(use);
}

void CSceneGraph::Data::ConvertRotationKeys(bool toQuaternions)
{
    for (CNode* node = q.GetNextNode(nullptr); node; node = q.GetNextNode(node)) {
        QString name;
        while (node->GetNextTransformation(name)) {
            CTransformation* transformation = node->FindTransformation(name);
            if (!transformation) {
                continue;
            }
            if (toQuaternions) {
                WriteQuaternionKeys(*node, *transformation);
            } else {
                WriteEulerKeys(*transformation);
            }
        }
        node->InvalidateStateCaches();
    }
    if (m_document) {
        m_document->UpdateAllViews(kHintRotationFormChanged, nullptr);
    }
}
