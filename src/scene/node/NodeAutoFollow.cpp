// CNode's auto-follow: a node places one of its box's anchor points on an
// anchor point of its reference's box (plus an offset) and can take the
// reference's size (plus padding). Applied live while the node's state is
// evaluated, or once as keys of the "Default" transformation.
//
// Boxes are six floats (min x, max x, min y, max y, min z, max z) from the
// primitive's bounds; an empty box (never grown) places nothing. The
// primitives' transform enables are changed for a measurement and restored.

#include "scene/node/Node.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/safety/LogTimerScope.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/AutoFollowParametersRole.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/TransformEnablesScope.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using Box = std::array<float, 6>;

const QString kDefaultName = QStringLiteral("Default");
// Bounds flag of the reference's box: measured as a reference, in its parent's space.
constexpr uint32_t kReferenceBounds = 0x14;
constexpr double kDefaultFps = 29.97;

// Sets a flag for the life of a scope and puts the earlier value back.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_previous; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

// Boxes are measured through GL. On a thread with no context current (a
// relation set by automation in the program without a canvas view, before
// any frame is drawn) the scene's output lends its view's context, else,
// for a placement as keys (once, not per evaluation), a context of the
// output's raster is made for the measurement.
class FollowMeasureContext
{
public:
    FollowMeasureContext(CSceneGraph* scene, const CPrimitive& primitive, bool mayMake)
    {
        if (GL(ContextTypeCurrent)->GetCurrentContext())
            return;
        orvia::ISceneOutput* output = scene ? scene->GetDefaultFrameBuffer() : nullptr;
        if (output && output->MakeViewContextCurrent()) {
            m_lent = output;
            return;
        }
        if (!mayMake)
            return;
        const CS raster = primitive.GetOutputRect();
        m_own = orvia::EglContext::Create(std::max(1, raster.width), std::max(1, raster.height));
        if (m_own && !m_own->MakeCurrent())
            m_own.reset();
    }
    ~FollowMeasureContext()
    {
        if (m_lent)
            m_lent->ReleaseViewContext();
        if (m_own)
            m_own->DoneCurrent();
    }
    FollowMeasureContext(const FollowMeasureContext&) = delete;
    FollowMeasureContext& operator=(const FollowMeasureContext&) = delete;

private:
    orvia::ISceneOutput* m_lent = nullptr;
    std::unique_ptr<orvia::EglContext> m_own;
};

struct MeasureOptions
{
    uint32_t flags = 0;
    bool translation = true;
    bool rotation = false;
    bool inheritParent = true;
};

// The primitive's box for the state; an invisible primitive's non-empty box
// shrinks to its minimum corner.
Box Measure(CPrimitive& primitive, CAnimationState* state, const MeasureOptions& options)
{
    Box box;
    CPrimitive::MakeEmptyBox(box.data());
    const bool visible = primitive.IsVisible();
    const uint32_t flags = options.flags | (visible ? CPrimitive::kBoundsVisibleOnly : 0u);
    {
        CTransformEnablesScope enables(primitive, options.translation, options.rotation, options.inheritParent);
        primitive.DrawBoundingBox(box.data(), flags, state);
    }
    if (!visible && !CPrimitive::IsEmptyBox(box.data())) {
        for (int axis = 0; axis < 3; ++axis) {
            box[2 * axis + 1] = box[2 * axis];
        }
    }
    return box;
}

double Extent(const Box& box, int axis)
{
    return static_cast<double>(box[2 * axis + 1]) - static_cast<double>(box[2 * axis]);
}

double Centre(const Box& box, int axis)
{
    return (static_cast<double>(box[2 * axis]) + static_cast<double>(box[2 * axis + 1])) / 2.0;
}

// The reference's anchor: X 0 left (minimum), 1 centre, else right; Y and
// Z 0 maximum (top, front), 1 centre, else minimum.
double ReferencePoint(const Box& box, int axis, int32_t anchor)
{
    if (anchor == 1) {
        return Centre(box, axis);
    }
    const bool minimum = axis == 0 ? anchor == 0 : anchor != 0;
    return box[2 * axis + (minimum ? 0 : 1)];
}

// The node's own connect point: X 0 minimum, 1 centre, else maximum; Y and
// Z 0 maximum, 1 centre, else minimum (the same table as the anchors).
double OwnPoint(const Box& box, int axis, int32_t connect)
{
    return ReferencePoint(box, axis, connect);
}

// Enables the primitive for the state (Enable) under its lock, as the
// enable pass does, so that its bounds follow the state.
void EnableForMeasure(CPrimitive& primitive, CAnimationState* state)
{
    primitive.Lock();
    primitive.EnableWithState(state);
    primitive.Unlock();
}

// The one-time application as keys, unless it is suspended.
constexpr int32_t kAutoFollowUpdateOnce = 1;

bool AnyAnchor(const CAutoFollowSettings& settings)
{
    return settings.IsAnyAxisConnected();
}

bool AnyScale(const CAutoFollowSettings& settings)
{
    return settings.IsAnyAxisScaled();
}

} // namespace

// ---------------------------------------------------------------------------
// Settings and targets

bool CNode::SetAutoFollow(const CAutoFollowSettings* settings)
{
    if (!settings) {
        ClearAutoFollow();
        return false;
    }
    if (CNode* target = ResolveAutoFollowTarget(*settings)) {
        if (!target->CanAutoFollow(this, nullptr)) {
            s_autoFollowRefused.store(true);
            return false;
        }
    }
    if (!m_autoFollowSettings) {
        m_autoFollowSettings = std::make_unique<CAutoFollowSettings>();
    }
    *m_autoFollowSettings = *settings;
    if (settings->referenceName.isEmpty()) {
        return false;
    }
    if (!settings->UpdatesOn(kAutoFollowUpdateOnce)) {
        return true; // live: applied whenever the state is evaluated
    }
    const CTransformation* active = GetActiveTransformation();
    return OneTimeAutoFollow(active ? active->GetStart() : 0);
}

void CNode::ClearAutoFollow()
{
    m_autoFollowSettings.reset();
}

CNode* CNode::ResolveAutoFollowTarget(const CAutoFollowSettings& settings) const
{
    if (settings.referenceName.isEmpty() || !m_scene) {
        return nullptr;
    }
    const std::string narrow = settings.referenceName.toStdString();
    CNode* found = nullptr;
    switch (settings.referenceKind) {
    case CAutoFollowSettings::kKindName:
        found = m_scene->FindNodeW(settings.referenceName, nullptr);
        if (found == this) {
            found = m_scene->FindNodeW(settings.referenceName, this);
        }
        break;
    case CAutoFollowSettings::kKindDescription: // by tag
        found = m_scene->FindNodeByTag(narrow, nullptr);
        if (found == this) {
            found = m_scene->FindNodeByTag(narrow, this);
        }
        break;
    case CAutoFollowSettings::kKindGuid:
        found = m_scene->FindNodeByLabel(narrow);
        break;
    case CAutoFollowSettings::kKindPrevious:
        found = GetPrevSibling();
        break;
    case CAutoFollowSettings::kKindNext:
        found = GetNextSibling();
        break;
    default:
        break;
    }
    return found == this ? nullptr : found;
}

CNode* CNode::GetAutoFollowTarget(const CAutoFollowSettings* settings)
{
    const CAutoFollowSettings* used = settings ? settings : m_autoFollowSettings.get();
    CNode* target = used ? ResolveAutoFollowTarget(*used) : nullptr;
    if (target) {
        target->m_follower = this;
    }
    return target;
}

CNode* CNode::GetAutoFollowTargetChecked(const CAutoFollowSettings* settings)
{
    const CAutoFollowSettings* used = settings ? settings : m_autoFollowSettings.get();
    CNode* target = GetAutoFollowTarget(used);
    if (!target || target == this) {
        return nullptr;
    }
    const bool sibling = used->referenceKind == CAutoFollowSettings::kKindPrevious
        || used->referenceKind == CAutoFollowSettings::kKindNext;
    if (sibling && !target->CanAutoFollow(this, nullptr)) {
        return nullptr;
    }
    return target;
}

bool CNode::CanAutoFollow(CNode* follower, const CAutoFollowSettings* settings)
{
    if (!m_primitive || !m_primitive->IsAttributeAvailable(orvia::attr::XPosition, nullptr)
        || m_primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow) {
        return false;
    }
    if (follower) {
        if (follower == this) {
            return false;
        }
        const CAutoFollowSettings* own = settings ? settings : m_autoFollowSettings.get();
        if (own) {
            // The reference must not follow its follower, directly or one step on.
            CNode* target = ResolveAutoFollowTarget(*own);
            if (target == follower) {
                return false;
            }
            const CAutoFollowSettings* next = target ? target->m_autoFollowSettings.get() : nullptr;
            if (next && target->ResolveAutoFollowTarget(*next) == follower) {
                return false;
            }
        }
        if (follower->GetParent() == this) {
            return false;
        }
    }
    m_follower = follower;
    return true;
}

std::vector<CNode*> CNode::GetFollowerChain() const
{
    std::vector<CNode*> chain;
    const CNode* node = this;
    // A parent link to itself ends the walk; so does a walk longer than any tree.
    for (int depth = 0; node && depth < 4096; ++depth) {
        if (node->m_follower) {
            chain.push_back(node->m_follower);
        }
        const CNode* parent = node->GetParent();
        node = parent == node ? nullptr : parent;
    }
    return chain;
}

// ---------------------------------------------------------------------------
// Application

CTransformation* CNode::OwnTransformation(const CAnimationState& state) const
{
    const CTransformation* transformation = state.GetTransformation();
    if (!transformation || !HasTransformationObject(transformation)) {
        return nullptr;
    }
    // The node owns its transformations; the state only names one.
    return const_cast<CTransformation*>(transformation);
}

bool CNode::SetAttributeValue(int32_t attribute, double* value, CAnimationState* state, bool makeKey)
{
    if (!value || !state) {
        return false;
    }
    const bool hooked = m_primitive && m_primitive->OnSetAttribute(attribute, value, state);
    bool written = false;
    if (makeKey) {
        CTransformation* transformation = OwnTransformation(*state);
        written = transformation && SetKeyFrame(attribute, state->GetFrame(), *value, -1, 1, transformation, false);
    } else {
        written = state->SetAttribute(attribute, *value);
    }
    if (hooked) {
        m_primitive->OnAttributeSet();
    }
    return written;
}

bool CNode::OneTimeAutoFollow(int32_t activeStart)
{
    CTransformation* defaultTransformation = FindTransformation(kDefaultName);
    if (!defaultTransformation || !m_primitive) {
        return false;
    }
    const CTransformation* active = GetActiveTransformation();
    CAnimationState scratch(this);
    CAnimationState* state = &scratch;
    if (active == defaultTransformation && m_primitive->GetCurrentFrame() == active->GetStart()) {
        if (CAnimationState* cached = GetAnimationState(active->GetStart(), 0, true)) {
            state = cached;
        }
    }
    EvaluateAnimationState(0, 0, state, defaultTransformation, false);
    state->SetTransformation(defaultTransformation);
    state->SetFrames(0, activeStart, 0);
    return AutoFollow(0, 0, state, kFollowWriteKeys | kFollowFromDefault);
}

bool CNode::ReapplyAutoFollow(int32_t frame)
{
    if (!HasAutoFollow()) {
        return false;
    }
    if (!m_autoFollowSettings->UpdatesOn(kAutoFollowUpdateOnce)) {
        // A live relation follows at the next evaluation.
        InvalidateStateCaches();
        return true;
    }
    const CTransformation* defaultTransformation = FindTransformation(kDefaultName);
    return OneTimeAutoFollow((defaultTransformation ? defaultTransformation->GetStart() : 0) + frame);
}

bool CNode::AutoFollow(int32_t frame, int32_t field, CAnimationState* state, uint32_t flags)
{
    CNode* reference = GetAutoFollowTargetChecked(nullptr);
    const CAutoFollowSettings* settings = m_autoFollowSettings.get();
    if (!reference || reference == this || !m_primitive || !reference->m_primitive || !settings || !state) {
        return false;
    }
    CTransformation* transformation = OwnTransformation(*state);
    if (!transformation) {
        return false;
    }
    FlagScope guard(m_autoFollowGuard);
    const FollowMeasureContext measuring(m_scene, *m_primitive, (flags & kFollowWriteKeys) != 0);
    const CAutoFollowSettings s = *settings; // the settings may change while states evaluate
    const bool positionOn = AnyAnchor(s);
    const bool scaleOn = AnyScale(s);
    if (!positionOn && !scaleOn) {
        return false;
    }
    const bool makeKeys = (flags & kFollowWriteKeys) != 0;
    const bool fromDefault = (flags & kFollowFromDefault) != 0;
    const bool postponed = scaleOn && !makeKeys && frame <= transformation->GetAutoFollowFrame()
        && frame + 1 < transformation->GetLength() - 1;
    const bool applyPosition = positionOn && (flags & kFollowAnimateScale) == 0;
    const bool clock = m_primitive->GetRenderPassMask() == orvia::ptype::kMaskTextWindow;
    // With the log on, the call is timed: its closing line carries the time.
    LogTimerScope timing(CLogger::Instance().IsEnabled());

    // The reference's state and box.
    const int32_t start = transformation->GetStart();
    CAnimationState* referenceState = reference->GetAnimationState(start + frame, field);
    if (fromDefault) {
        CTransformation* referenceDefault = reference->FindTransformation(kDefaultName);
        if (referenceDefault && referenceDefault != reference->GetActiveTransformation()) {
            referenceState = reference->EvaluateFrame(referenceDefault, start + frame, field);
        }
    }
    // Bounds are only current once the primitives were enabled with the
    // states; a running scene has already enabled a visible reference.
    if (!(m_scene && m_scene->IsRunning() && reference->m_primitive->IsVisible())) {
        EnableForMeasure(*m_primitive, state);
        CAnimationState* enabledState = referenceState ? referenceState : reference->GetAnimationState(frame, field);
        EnableForMeasure(*reference->m_primitive, enabledState);
    }
    const bool inheritParent = GetParent() != reference->GetParent() && (s.flags & kSettingsNoParentTransform) == 0;
    MeasureOptions referenceOptions;
    referenceOptions.flags = kReferenceBounds | (fromDefault ? CPrimitive::kBoundsFromStart : 0u);
    referenceOptions.inheritParent = inheritParent;
    const Box referenceBox = Measure(*reference->m_primitive, referenceState, referenceOptions);
    const bool referenceEmpty = CPrimitive::IsEmptyBox(referenceBox.data());

    bool written = false;
    if (scaleOn && !postponed && !referenceEmpty) {
        MeasureOptions ownOptions;
        ownOptions.flags = fromDefault ? CPrimitive::kBoundsFromStart : 0u;
        const Box ownBox = Measure(*m_primitive, state, ownOptions);
        std::array<double, 3> ratio{0.0, 0.0, 1.0};
        std::array<double, 3> padded{0.0, 0.0, 0.0};
        const bool ownEmpty = CPrimitive::IsEmptyBox(ownBox.data());
        for (int axis = 0; axis < 3; ++axis) {
            const double e = Extent(referenceBox, axis);
            padded[axis] = e + (e != 0.0 ? s.scalePadding[axis] : 0.0);
            const double o = ownEmpty ? 0.0 : Extent(ownBox, axis);
            ratio[axis] = o != 0.0 ? padded[axis] / o : (axis == 2 ? 1.0 : 0.0);
        }
        // A plug-in object that takes the parameters sizes itself: X is the size.
        if (auto* plugin = dynamic_cast<orvia::IAutoFollowParametersRole*>(m_primitive);
            plugin && plugin->TakeAutoFollowParameters(s, padded.data())) {
            ratio[0] = padded[0];
        }

        const int32_t savedFrame = state->GetFrame();
        const int32_t savedRelative = state->GetRelativeFrame();
        if (flags & kFollowAnimateScale) {
            int32_t frames = frame;
            if (s.updateTimingMode == 0) {
                frames = static_cast<int32_t>(frame + s.updateTiming);
            } else if (s.updateTiming > 0.0) {
                CAnimationState scratch(this);
                EvaluateAnimationState(0, 0, &scratch, transformation, false);
                MeasureOptions windowOptions;
                windowOptions.flags = CPrimitive::kBoundsWindow;
                const Box ownWindow = Measure(*m_primitive, &scratch, windowOptions);
                MeasureOptions referenceWindowOptions = referenceOptions;
                referenceWindowOptions.flags |= CPrimitive::kBoundsWindow;
                const Box referenceWindow = Measure(*reference->m_primitive, referenceState, referenceWindowOptions);
                const int axis = s.scale[0] ? 0 : 1;
                double delta = 0.0;
                if (!CPrimitive::IsEmptyBox(ownWindow.data()) && !CPrimitive::IsEmptyBox(referenceWindow.data())) {
                    const double e = Extent(referenceWindow, axis);
                    delta = std::fabs(e + (e != 0.0 ? s.scalePadding[axis] : 0.0) - Extent(ownWindow, axis));
                }
                const orvia::ISceneOutput* output = m_scene ? m_scene->GetFrameBuffer() : nullptr;
                const double rate = output ? output->GetViewFrameRate() : 0.0;
                const double fps = rate > 0.0 ? rate : kDefaultFps;
                frames = static_cast<int32_t>(frame + delta * fps / s.updateTiming);
                CLogger::Instance().Log(3, "AutoFollow", "Animate AutoScale delta %f in %d frames (%f pixpersec)",
                                        delta, frames, s.updateTiming);
            }
            if (frames > transformation->GetLength() - 1) {
                transformation->Resize(static_cast<float>(frames), true, true);
            }
            transformation->SetAutoFollowFrame(frames);
            state->SetFrames(frames, start + frames, state->GetField());
        }

        // Proportional scaling keeps the state's ratios between the axes.
        const bool proportional = m_primitive->GetBoolProperty30();
        const double sx = state->GetAttribute(orvia::attr::XScale, true);
        const double sy = state->GetAttribute(orvia::attr::YScale, true);
        const double sz = state->GetAttribute(orvia::attr::ZScale, true);
        const double a = sy != 0.0 ? sx / sy : 0.0;
        const double b = sz != 0.0 ? sx / sz : 0.0;
        const double c = sz != 0.0 ? sy / sz : 0.0;
        const bool threeD = m_primitive->IsMeshOr3DText();
        auto write = [&](int32_t attribute, double value) {
            written |= SetAttributeValue(attribute, &value, state, makeKeys);
        };
        if (s.scale[2]) {
            write(orvia::attr::ZScale, ratio[2]);
        } else if (proportional && threeD && s.scale[0] && b != 0.0) {
            write(orvia::attr::ZScale, ratio[0] / b);
        } else if (proportional && threeD && s.scale[1] && c != 0.0) {
            write(orvia::attr::ZScale, ratio[1] / c);
        }
        if (s.scale[1]) {
            write(orvia::attr::YScale, ratio[1]);
        } else if (proportional && s.scale[0] && a != 0.0) {
            write(orvia::attr::YScale, ratio[0] / a);
        } else if (proportional && s.scale[2]) {
            write(orvia::attr::YScale, c * ratio[2]);
        }
        if (s.scale[0]) {
            write(orvia::attr::XScale, ratio[0]);
        } else if (proportional && s.scale[1]) {
            write(orvia::attr::XScale, a * ratio[1]);
        } else if (proportional && s.scale[2]) {
            write(orvia::attr::XScale, b * ratio[2]);
        }
        state->SetFrames(savedRelative, savedFrame, state->GetField());
    } else if (scaleOn && postponed) {
        // The animated scale runs on: its present values stay in the state.
        static constexpr int32_t kScales[3] = {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale};
        for (int axis = 0; axis < 3; ++axis) {
            if (s.scale[axis]) {
                double value = state->GetAttribute(kScales[axis], true);
                written |= SetAttributeValue(kScales[axis], &value, state, false);
            }
        }
    }

    if (applyPosition) {
        if (scaleOn && fromDefault && start != m_primitive->GetCurrentFrame()) {
            EvaluateAnimationState(0, field, state, transformation, false);
        }
        MeasureOptions ownOptions;
        ownOptions.flags = CPrimitive::kBoundsParentSpace;
        ownOptions.translation = false;
        ownOptions.inheritParent = inheritParent;
        const Box ownBox = Measure(*m_primitive, state, ownOptions);
        if (!referenceEmpty && !CPrimitive::IsEmptyBox(ownBox.data())) {
            static constexpr int32_t kPositions[3] = {orvia::attr::XPosition, orvia::attr::YPosition,
                                                      orvia::attr::ZPosition};
            for (int axis = 0; axis < 3; ++axis) {
                if (s.anchor[axis] == -1) {
                    continue;
                }
                double own = OwnPoint(ownBox, axis, s.connect[axis]);
                double result = ReferencePoint(referenceBox, axis, s.anchor[axis]);
                if (clock && axis < 2) {
                    own -= static_cast<double>(ownBox[2 * axis]) - Extent(ownBox, axis) / 2.0;
                }
                if (clock && axis == 0) {
                    result += Extent(referenceBox, 0) / 2.0;
                }
                double value = result - own + s.offset[axis];
                written |= SetAttributeValue(kPositions[axis], &value, state, makeKeys);
            }
        }
    }

    if (s_diagnostics.load()) {
        CLogger::Instance().LogTimed("AutoFollow", "AutoFollow complete on \"%s\" (reference \"%s\")",
                                     GetName().c_str(), reference->GetName().c_str());
    }
    return written;
}

int32_t CNode::InheritAndAutoScale(CTransformation* transformation)
{
    const CAutoFollowSettings* settings = m_autoFollowSettings.get();
    if (!settings || (settings->flags & kSettingsAsKeys) || !transformation
        || !HasTransformationObject(transformation)) {
        return -1;
    }
    int32_t frame = transformation->GetStart();
    if (settings->updateTimingMode == 0) {
        frame = static_cast<int32_t>(frame + settings->updateTiming);
    }
    CAnimationState scratch(this);
    EvaluateAnimationState(0, 0, &scratch, transformation, false);
    scratch.SetTransformation(transformation);
    scratch.SetFrames(0, transformation->GetStart(), 0);
    CLogger::Instance().Log(3, "AutoFollow", "Inherit And Auto Scale engaged for %s", GetName().c_str());
    AutoFollow(frame, 0, &scratch, kFollowWriteKeys | kFollowAnimateScale);
    return transformation->GetAutoFollowFrame();
}

void CNode::DeleteAutoFollowKeys(CTransformation* transformation)
{
    const CAutoFollowSettings* settings = m_autoFollowSettings.get();
    if (!settings || !transformation) {
        return;
    }
    const int32_t frame = transformation->GetAutoFollowFrame();
    if (frame < 0) {
        return;
    }
    static constexpr int32_t kPositions[3] = {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition};
    static constexpr int32_t kScales[3] = {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale};
    for (int axis = 0; axis < 3; ++axis) {
        if (settings->anchor[axis] != -1) {
            transformation->DeleteKey(kPositions[axis], frame, false);
        }
        if (settings->scale[axis]) {
            transformation->DeleteKey(kScales[axis], frame, false);
        }
    }
}

bool CNode::UpdateStaticFlagFrom(CNode& reference)
{
    // A chain of references that comes back here counts as static at the repeat.
    if (m_staticWalk) {
        return true;
    }
    FlagScope walk(m_staticWalk);
    return reference.UpdateStaticFlag();
}
