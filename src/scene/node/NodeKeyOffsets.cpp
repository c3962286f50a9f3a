// CNode: moving or scaling every key of one attribute at once, as the editor
// does when a window is resized by a handle and its position must stay
// where the operator put it at the current frame, whatever the animation.

#include "scene/node/Node.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The transformation whose name makes an offset reach every transformation.
const QString kDefaultTransformation = QStringLiteral("Default");
// Transparency is a percentage.
constexpr double kMinTransparency = 0.0;
constexpr double kMaxTransparency = 100.0;

// A key value moved by the delta or scaled by the factor (Transparency kept a percentage).
double Offset(double value, int32_t attribute, bool scale, double amount)
{
    const double moved = scale ? value * amount : value + amount;
    if (attribute == orvia::attr::Transparency)
        return std::clamp(moved, kMinTransparency, kMaxTransparency);
    return moved;
}

} // namespace

bool CNode::OffsetAttributeKeys(int32_t attribute, int32_t frame, double value, bool keyIfMissing, bool scale)
{
    CTransformation* active = GetActiveTransformation();
    if (!active) {
        return false;
    }
    const int32_t relative = frame - active->GetStart();
    if (!active->IsFrameInside(relative)) {
        return false;
    }
    CAnimationState* state = GetAnimationState(frame, 0);
    if (!state) {
        return false;
    }
    // Read before any key changes: setting keys evaluates the cached state again.
    const double current = state->GetAttribute(attribute, true);
    const double amount = scale ? value : value - current;
    // The value the attribute takes at the frame afterwards: the given value,
    // or the current one scaled (a key of the factor itself would be wrong).
    const double target = scale ? Offset(current, attribute, true, amount) : Offset(value, attribute, false, 0.0);

    // Which transformations change, collected under the node lock.
    std::vector<CTransformation*> targets;
    {
        std::lock_guard<std::recursive_mutex> guard(m_transformations.GetLock());
        if (active->GetName() == kDefaultTransformation) {
            for (CTransformation* t : m_transformations.Objects()) {
                if (t && std::find(targets.begin(), targets.end(), t) == targets.end()) {
                    targets.push_back(t);
                }
            }
        } else {
            targets.push_back(active);
        }
    }

    bool written = false;
    for (CTransformation* t : targets) {
        const CKeyTrack* track = t->GetKeyTrack(attribute);
        if (!track || track->IsEmpty()) {
            written |= SetKeyFrame(attribute, t->GetStart(), target, -1, 1, t, false);
            continue;
        }
        for (int32_t key = t->GetFirstKeyFrame(attribute); key >= 0; key = t->GetNextKeyFrame(attribute, key)) {
            KeyFrame data;
            if (!t->GetKeyData(attribute, key, data)) {
                continue;
            }
            data.value = Offset(data.value, attribute, scale, amount);
            data.inHandle.value = Offset(data.inHandle.value, attribute, scale, amount);
            data.outHandle.value = Offset(data.outHandle.value, attribute, scale, amount);
            written |= t->SetKeyData(attribute, key, data);
        }
        KeyFrame atFrame;
        if (keyIfMissing && !t->GetKeyData(attribute, relative, atFrame)) {
            written |= SetKeyFrame(attribute, t->GetStart() + relative, target, -1, 1, t, false);
        }
        RefreshAnimationState(*t);
        const CKeyTrack* changed = t->GetKeyTrack(attribute);
        if (changed && !changed->IsConstant()) {
            m_static.store(false);
        }
    }
    return written;
}
