// C3DEdgeBorder: the parameters as keys of the owner's node. LoadParameters
// reads the animation at a frame, SetKeys writes one key group, the panel
// comparison tells which group a snapshot changes, new effects get default
// keys, and the per-frame records of old files become keys.

#include "templates3d/edge/EdgeBorder.h"

#include "templates3d/edge/EdgeBorderSupport.h"
#include "gl/Rounding.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace orvia::edge;

namespace {

constexpr uint32_t kKeyFlags = 1;
constexpr int32_t kDefaultInterpolation = -1;
constexpr int32_t kStepInterpolation = 2;
constexpr double kCompareTolerance = 0.0005;


bool Differs(double a, double b, int places)
{
    return std::fabs(RoundToDecimals(a, places) - RoundToDecimals(b, places)) > kCompareTolerance;
}

} // namespace

void C3DEdgeBorder::LoadParameters(int32_t frame)
{
    CNode* node = GetOwnerNode();
    if (!node || m_firstAttribute < 0)
        return;
    if (frame < 0)
        frame = m_owner->GetCurrentFrame();
    CAnimationState* state = node->GetAnimationState(frame, m_owner->GetCurrentField());
    if (!state)
        return;
    auto value = [&](int32_t index) { return static_cast<float>(state->GetAttribute(m_firstAttribute + index, false)); };
    for (int32_t k = 0; k < 4; ++k) {
        m_red[k] = value(4 * k);
        m_green[k] = value(4 * k + 1);
        m_blue[k] = value(4 * k + 2);
        m_alpha[k] = value(4 * k + 3);
    }
    m_softness = value(kSoftnessIndex);
    m_strength = value(kStrengthIndex);
    for (int32_t axis = 0; axis < 3; ++axis) {
        m_offset[axis] = value(kOffsetIndex + axis);
        m_scale[axis] = value(kScaleIndex + axis);
    }
    // Enabled has no default: without a value in the state it stays.
    if (state->HasAttribute(m_firstAttribute + kEnabledIndex))
        m_enabled = value(kEnabledIndex) > 0.0f;
}

void C3DEdgeBorder::SetKeys(int32_t group, int32_t frame)
{
    CNode* node = GetOwnerNode();
    if (!node || m_firstAttribute < 0)
        return;
    if (frame < 0)
        frame = m_owner->GetCurrentFrame();
    m_startFrame = std::min(m_startFrame, frame - node->GetStartFrame());
    auto key = [&](int32_t index, double value) {
        node->SetKeyFrame(m_firstAttribute + index, frame, value, kDefaultInterpolation, kKeyFlags, nullptr, false);
    };
    auto colours = [&] {
        for (int32_t k = 0; k < 4; ++k) {
            key(4 * k, m_red[k]);
            key(4 * k + 1, m_green[k]);
            key(4 * k + 2, m_blue[k]);
            key(4 * k + 3, m_alpha[k]);
        }
    };
    switch (group) {
    case kColourGroup:
        colours();
        break;
    case kStrengthGroup:
        key(kStrengthIndex, m_strength);
        break;
    case kOffsetXGroup:
    case kOffsetYGroup:
    case kOffsetZGroup:
        key(kOffsetIndex + group - kOffsetXGroup, m_offset[group - kOffsetXGroup]);
        break;
    case kSoftnessGroup:
        key(kSoftnessIndex, m_softness);
        break;
    case kScaleXGroup:
    case kScaleYGroup:
    case kScaleZGroup:
        key(kScaleIndex + group - kScaleXGroup, m_scale[group - kScaleXGroup]);
        break;
    case kEnabledGroup:
        key(kEnabledIndex, m_enabled ? 1.0 : 0.0);
        break;
    default:
        key(kEnabledIndex, m_enabled ? 1.0 : 0.0);
        colours();
        key(kStrengthIndex, m_strength);
        for (int32_t axis = 0; axis < 3; ++axis)
            key(kOffsetIndex + axis, m_offset[axis]);
        for (int32_t axis = 0; axis < 3; ++axis)
            key(kScaleIndex + axis, m_scale[axis]);
        key(kSoftnessIndex, m_softness);
        break;
    }
    if (frame != 0)
        node->UpdateStaticFlag();
}

void C3DEdgeBorder::SetKey(int32_t index, int32_t frame, double value, const QString& transformation,
                           int32_t interpolation)
{
    CNode* node = GetOwnerNode();
    if (!node || m_firstAttribute < 0 || index < 0 || index >= kAttributeCount)
        return;
    CTransformation* target = node->FindTransformation(transformation);
    if (!target)
        return;
    node->SetKeyFrame(m_firstAttribute + index, frame, value, interpolation, kKeyFlags, target, false);
}

void C3DEdgeBorder::SetAttributeKeyParams(int32_t index, int32_t frame, float value, const QString& transformation,
                                          int32_t interpolation)
{
    CNode* node = GetOwnerNode();
    if (!node || m_firstAttribute < 0 || index < 0 || index >= kAttributeCount || !std::isfinite(value))
        return;
    CTransformation* target = node->FindTransformation(transformation);
    if (!target)
        return;
    // The parameter word is a whole number of frames; a stored value beyond
    // its range keeps to the range.
    const double whole = std::clamp(std::trunc(static_cast<double>(value)),
                                    static_cast<double>(std::numeric_limits<int32_t>::min()),
                                    static_cast<double>(std::numeric_limits<int32_t>::max()));
    constexpr bool kForgetPreviousKind = true;
    node->SetKeyParams(frame, m_firstAttribute + index, static_cast<int32_t>(whole), interpolation,
                       kForgetPreviousKind, target);
}

int32_t C3DEdgeBorder::ComparePanel(const EdgeParamRecord& record)
{
    CNode* node = GetOwnerNode();
    if (!node)
        return kNoGroup;
    LoadParameters(record.frame);
    struct Scalar
    {
        float panel;
        float effect;
        int32_t group;
    };
    const Scalar scalars[] = {
        {record.strength, m_strength, kStrengthGroup},   {record.offset[0], m_offset[0], kOffsetXGroup},
        {record.offset[1], m_offset[1], kOffsetYGroup},  {record.offset[2], m_offset[2], kOffsetZGroup},
        {record.scale[0], m_scale[0], kScaleXGroup},     {record.scale[1], m_scale[1], kScaleYGroup},
        {record.scale[2], m_scale[2], kScaleZGroup},     {record.softness, m_softness, kSoftnessGroup},
    };
    for (const Scalar& scalar : scalars) {
        if (Differs(scalar.panel, scalar.effect, 3))
            return scalar.group;
    }
    if (record.red != m_red || record.green != m_green || record.blue != m_blue || record.alpha != m_alpha)
        return kColourGroup;
    return (record.enabled != 0) == m_enabled ? kNoGroup : kEnabledGroup;
}

void C3DEdgeBorder::CreateDefaultKeys(bool enableActive)
{
    CNode* node = GetOwnerNode();
    if (!node || m_firstAttribute < 0)
        return;
    CTransformation* active = node->GetActiveTransformation();
    for (CTransformation* transformation : TransformationsOf(*node)) {
        for (int32_t index = 0; index < kEnabledIndex; ++index) {
            double value = 0.0;
            if (!transformation->HasKeyTrack(m_firstAttribute + index)
                && GetAttributeDefault(m_firstAttribute + index, &value))
                transformation->SetKey(m_firstAttribute + index, 0, value, kDefaultInterpolation, kKeyFlags);
        }
        const int32_t enabledId = m_firstAttribute + kEnabledIndex;
        if (!transformation->HasKeyTrack(enabledId)) {
            const double on = enableActive && transformation == active ? 1.0 : 0.0;
            transformation->SetKey(enabledId, 0, on, enableActive ? kStepInterpolation : kDefaultInterpolation,
                                   kKeyFlags);
        }
    }
    node->InvalidateStateCaches();
}

void C3DEdgeBorder::ClearAttributeKeys()
{
    CNode* node = GetOwnerNode();
    if (!node || m_firstAttribute < 0)
        return;
    for (CTransformation* transformation : TransformationsOf(*node)) {
        for (int32_t id = m_firstAttribute; id < GetAttributeBlockEnd(); ++id) {
            CKeyTrack* track = transformation->GetKeyTrack(id);
            if (!track)
                continue;
            std::vector<int32_t> frames;
            for (const auto& entry : track->GetKeys())
                frames.push_back(entry.first);
            for (const int32_t frame : frames)
                track->RemoveKey(frame);
        }
    }
    node->InvalidateStateCaches();
}

double C3DEdgeBorder::GetStrengthNow() const
{
    CNode* node = GetOwnerNode();
    double value = 0.0;
    if (!node || m_firstAttribute < 0
        || !node->GetAttributeAt(m_firstAttribute + kStrengthIndex, &value, m_owner->GetCurrentFrame(),
                                 m_owner->GetCurrentField()))
        return 0.0;
    return value;
}

void C3DEdgeBorder::FlushLegacyKeys()
{
    CNode* node = GetOwnerNode();
    if (m_legacy.empty() || !node)
        return;
    const QString remembered = node->GetTransformationName();
    for (const auto& [offset, record] : m_legacy) {
        for (CTransformation* transformation : TransformationsOf(*node)) {
            node->SetActiveTransformation(transformation->GetName());
            WriteRecordKeys(record, transformation->GetStart() + offset);
        }
    }
    if (node->GetTransformationName() != remembered)
        node->SetActiveTransformation(remembered);
    node->InvalidateStateCaches();
    m_legacy.clear();
}

void C3DEdgeBorder::WriteRecordKeys(const EdgeParamRecord& record, int32_t frame)
{
    CNode* node = GetOwnerNode();
    m_startFrame = std::min(m_startFrame, frame - node->GetStartFrame());
    LoadParameters(frame);
    const bool first = frame - node->GetStartFrame() == m_startFrame;
    auto key = [&](int32_t index, float stored, float loaded, int32_t interpolation) {
        if (first || (stored > kNotGiven && Differs(stored, loaded, 2)))
            node->SetKeyFrame(m_firstAttribute + index, frame, stored, interpolation, kKeyFlags, nullptr, false);
    };
    for (int32_t k = 0; k < 4; ++k) {
        key(4 * k, record.red[k], m_red[k], kDefaultInterpolation);
        key(4 * k + 1, record.green[k], m_green[k], kDefaultInterpolation);
        key(4 * k + 2, record.blue[k], m_blue[k], kDefaultInterpolation);
        key(4 * k + 3, record.alpha[k], m_alpha[k], kDefaultInterpolation);
    }
    key(kStrengthIndex, record.strength, m_strength, kDefaultInterpolation);
    key(kSoftnessIndex, record.softness, m_softness, kDefaultInterpolation);
    for (int32_t axis = 0; axis < 3; ++axis)
        key(kOffsetIndex + axis, record.offset[axis], m_offset[axis], kDefaultInterpolation);
    for (int32_t axis = 0; axis < 3; ++axis)
        key(kScaleIndex + axis, record.scale[axis], m_scale[axis], kDefaultInterpolation);
    if (first || (record.enabled != 0) != m_enabled)
        node->SetKeyFrame(m_firstAttribute + kEnabledIndex, frame, record.enabled != 0 ? 1.0 : 0.0,
                          kStepInterpolation, kKeyFlags, nullptr, false);
}

std::vector<C3DEdgeBorder*> C3DEdgeBorder::CollectSameSlotEffects() const
{
    std::vector<C3DEdgeBorder*> found;
    int32_t position = -1;
    if (m_owner) {
        for (int32_t i = 0; i < m_owner->GetEffectCount(); ++i) {
            if (m_owner->GetEffectAt(i) == this)
                position = i;
        }
    }
    found.push_back(const_cast<C3DEdgeBorder*>(this));
    CSceneGraph* scene = m_owner ? m_owner->GetSceneGraph() : nullptr;
    if (!scene || position < 0)
        return found;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || primitive == m_owner || position >= primitive->GetEffectCount())
            continue;
        if (auto* other = dynamic_cast<C3DEdgeBorder*>(primitive->GetEffectAt(position)))
            found.push_back(other);
    }
    return found;
}
