#include "text/engine2d/WindowNodeServices.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kKindTypeOn = 6;
constexpr int32_t kPositionIds[3] = {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition};

// The last frame before `before` that holds an X, Y or Z position key; -1 none.
int32_t PrevPositionKeyFrame(const CTransformation& t, int32_t before)
{
    int32_t best = -1;
    for (int32_t id : kPositionIds)
        best = std::max(best, t.GetPrevKeyFrame(id, before));
    return best;
}

} // namespace

float CWindowNodeServices::GetTypeOnReveal(const TypeOnInputs& in)
{
    if (!in.hasRecord || !in.hasOwnerNode || in.typeOnTotal <= 0)
        return 0.0f;
    if (in.kind != kKindTypeOn || !in.fadeOption)
        return 1.0f;
    if (!in.hasAnimationState || in.effectPctFrame == -1 || !in.hasFrameBuffer || in.displayFrame < in.nodeStart
        || in.unitNumber > in.typeOnPos)
        return 0.0f;

    // Elapsed time and the EffectPct frame in the same units (fields or frames).
    const int64_t elapsedFrames = static_cast<int64_t>(in.displayFrame) - in.nodeStart;
    int64_t elapsed = elapsedFrames;
    double span = in.effectPctFrame;
    float step = kRevealStepFrame;
    if (in.rendersFields) {
        elapsed = 2 * elapsedFrames + ((in.currentField % 2) + 2) % 2;
        span *= 2.0;
        step = kRevealStepField;
    }
    // The unit starts its fade at its share of the EffectPct span, rounded up.
    double unitStart = span;
    if (in.unitNumber != in.typeOnTotal)
        unitStart = std::ceil(span * in.unitNumber / in.typeOnTotal);
    const double reveal = (static_cast<double>(elapsed) - unitStart) * step;
    // A unit whose start lies ahead has not begun: 0, never a negative alpha.
    return static_cast<float>(std::clamp(reveal, 0.0, 1.0));
}

void CWindowNodeServices::ReadNode(const CNode* node, TypeOnInputs& in)
{
    in.hasOwnerNode = node != nullptr;
    const CTransformation* t = node ? node->GetActiveTransformation() : nullptr;
    in.hasAnimationState = t != nullptr;
    in.effectPctFrame = t ? t->GetMaxValueFrame(orvia::attr::EffectPct) : -1;
    in.nodeStart = node ? node->GetStartFrame() : 0;
}

bool CWindowNodeServices::IsStoppedAtPause(CNode* node, std::atomic<int32_t>& lastPlayCounter)
{
    lastPlayCounter.store(-1);
    if (!node)
        return false;
    CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0);
    if (state && static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseEnabled, false)) == kPauseModeStop)
        return true;
    // Release a pending pause of the node: the active transformation leaves it.
    CTransformation* t = node->GetActiveTransformation();
    if (!t || !t->IsPaused())
        return false;
    t->SetPause(0, 0);
    return true;
}

double CWindowNodeServices::PositionAt(const CTransformation& t, int32_t attribute, int32_t frame, bool* keyed)
{
    KeyFrame key;
    *keyed = t.GetKeyData(attribute, frame, key);
    if (*keyed)
        return key.value;
    const CKeyTrack* track = t.GetKeyTrack(attribute);
    if (!track)
        return 0.0;
    const double units = t.GetFieldMode() ? 2.0 * frame : static_cast<double>(frame);
    return track->ValueAt(units);
}

int32_t CWindowNodeServices::ConvertTransformation(CTransformation& t, const Projection& projection)
{
    int32_t changed = 0;
    // Frames from the end backwards; the first search starts past any key
    // (half the range, so that field units cannot overflow).
    for (int32_t frame = PrevPositionKeyFrame(t, INT32_MAX / 2); frame >= 0; frame = PrevPositionKeyFrame(t, frame)) {
        Point3 position{};
        bool keyed[3] = {false, false, false};
        for (int i = 0; i < 3; ++i)
            position[i] = PositionAt(t, kPositionIds[i], frame, &keyed[i]);
        Point3 deeper = position;
        deeper[2] += kCameraDepthOffset;
        const Point3 window = projection.project(position);
        const Point3 depth = projection.project(deeper);
        const Point3 moved = projection.unproject({window[0], window[1], depth[2]});
        for (int i = 0; i < 3; ++i) {
            if (keyed[i] && std::isfinite(moved[i]) && t.SetKey(kPositionIds[i], frame, moved[i]))
                ++changed;
        }
    }
    return changed;
}

int32_t CWindowNodeServices::ConvertPositionKeysForCamera(CNode& node, const Projection& projection)
{
    if (!projection.project || !projection.unproject)
        return 0;
    int32_t changed = 0;
    QString name;
    std::vector<CTransformation*> transformations;
    while (node.GetNextTransformation(name)) {
        if (CTransformation* t = node.FindTransformation(name))
            transformations.push_back(t);
    }
    for (CTransformation* t : transformations)
        changed += ConvertTransformation(*t, projection);
    return changed;
}
