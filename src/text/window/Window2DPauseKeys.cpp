// CWindow2D: the animation rate of crawls, rolls and type-ons, the run-out
// beyond the text's far edge, fitting the node's length to the rate, and
// the pause keys written for the node's pause mode (a pause at every group
// start of a type-on, after every window of text, or at the centre).
//
// The keys go into the node's active transformation, whose frames are
// relative to the node's start frame.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "platform/dispatch/Variant.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kPauseKeyValue = 5.0;
constexpr int32_t kDefaultInterpolation = -1;
constexpr int32_t kSteppedInterpolation = 2;
constexpr uint32_t kKeyFlags = 1;
constexpr float kFitFrameRate = 29.97f;

enum PauseMode : int32_t {
    kNoPause = 0,
    kPauseAtGroups = 2,
    kPauseEveryWindow = 4,
    kPauseAtCentre = 6,
};
constexpr int32_t kPauseTypeEndsRun = 4;

struct PauseSettings
{
    int32_t mode = 0;
    int32_t type = 0;
    int32_t timeout = 0;
};

PauseSettings ReadPause(CNode& node, int32_t frame)
{
    PauseSettings settings;
    if (CAnimationState* state = node.GetAnimationState(frame, 0)) {
        settings.mode = static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseEnabled, false));
        settings.type = static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseType, false));
        settings.timeout = static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseTimeout, false));
    }
    return settings;
}

// "EffectPct" of the node at an absolute frame; false when no state.
bool ReadEffectPct(CNode& node, int32_t frame, double* value)
{
    CAnimationState* state = node.GetAnimationState(frame, 0);
    if (!state)
        return false;
    *value = state->GetAttribute(orvia::attr::EffectPct, false);
    return true;
}

// Writes a key at an absolute frame of the node's transformation.
bool Key(CTransformation& t, int32_t start, int32_t attribute, int32_t frame, double value,
         int32_t interpolation = kDefaultInterpolation)
{
    return t.SetKey(attribute, frame - start, value, interpolation, kKeyFlags);
}

// The key parameters of the pause-type key at the node's start.
struct KeyParams
{
    bool present = false;
    int32_t easeTime = 0;
    int32_t kind = -1;
};

KeyParams RememberKeyParams(const CTransformation& t)
{
    KeyParams params;
    int32_t previous = 0;
    params.present = t.GetKeyParams(0, orvia::attr::PauseType, &params.easeTime, &params.kind, &previous);
    return params;
}

void RestoreKeyParams(CTransformation& t, int32_t relativeFrame, int32_t attribute, const KeyParams& params)
{
    if (params.present)
        t.SetKeyParams(relativeFrame, attribute, params.easeTime, params.kind, false);
}

// Puts the pause settings back at the node's start.
void PutPause(CTransformation& t, int32_t start, const PauseSettings& pause, int32_t timeout)
{
    Key(t, start, orvia::attr::PauseEnabled, start, pause.mode);
    Key(t, start, orvia::attr::PauseType, start, pause.type);
    Key(t, start, orvia::attr::PauseTimeout, start, timeout);
}

bool IsTangentKind(int32_t kind)
{
    return kind >= 3 && kind <= 6;
}

} // namespace

double CWindow2D::GetAnimationRate(bool nonZero)
{
    if (m_state->kind != kCrawl && m_state->kind != kRoll && m_state->kind != kTypeOn)
        return 0.0;
    orvia::Variant value;
    if (GetInternalProperty(m_state->AnimationRatePropertyName(), &value, 0)) {
        double rate = 0.0;
        const orvia::VARTYPE type = value.Type();
        if (type == orvia::VT_R8 || type == orvia::VT_R4)
            rate = value.Real();
        else if (type == orvia::VT_BSTR)
            rate = value.String().toDouble();
        else
            rate = static_cast<double>(value.Int64());
        if (std::isfinite(rate) && !(nonZero && rate == 0.0))
            return rate;
    }
    return GetDefaultAnimationRate();
}

float* CWindow2D::GetRunOutOffset(float out[2], const int32_t extent[4])
{
    out[0] = 0.0f;
    out[1] = 0.0f;
    const double rate = GetAnimationRate(false);
    CNode* node = GetOwnerNode();
    if (rate == 0.0 || !node)
        return out;
    const double distance = static_cast<double>(node->GetLength() - 1) * rate;
    if (m_state->kind == kCrawl)
        out[0] = static_cast<float>(distance - extent[2]);
    else if (m_state->kind == kRoll)
        out[1] = static_cast<float>(distance - extent[3]);
    return out;
}

bool CWindow2D::FitLengthToRate()
{
    if (m_state->kind != kCrawl && m_state->kind != kRoll && m_state->kind != kTypeOn)
        return false;
    CNode* node = GetOwnerNode();
    const double rate = GetAnimationRate(false);
    if (!node || rate == 0.0)
        return false;
    CTransformation* t = node->GetTransformation();
    if (!t)
        return false;
    const int32_t frames = GetFramesForRate(rate, kFitFrameRate);
    if (frames < 0)
        return false;
    // The node takes the length the text needs (keys scaled with it). When
    // that end lies beyond the scene, the scene's end follows the node.
    return t->Resize(static_cast<float>(frames), true, true);
}

bool CWindow2D::PlacePauseKeys(bool rebuild)
{
    if (m_state->kind != kCrawl && m_state->kind != kRoll && m_state->kind != kTypeOn)
        return false;
    if (CSceneGraph::IsEditingSystemMode())
        return false;
    if (rebuild)
        return RebuildTextBlocks(nullptr);
    CNode* node = GetOwnerNode();
    CTextBlockMap* blocks = m_state->textBlocks.get();
    CTransformation* t = node ? node->GetTransformation() : nullptr;
    if (!blocks || !t)
        return false;
    const PauseSettings pause = ReadPause(*node, node->GetStartFrame());
    if (pause.mode == kNoPause) {
        // No pause: a pause still pending from an earlier setting goes.
        IsStoppedAtPause();
        return false;
    }

    if (pause.mode != kPauseAtCentre)
        t->RestoreTiming();

    switch (pause.mode) {
    case kPauseAtGroups:
        if (m_state->kind == kTypeOn)
            m_state->PlaceGroupPauses(*node, *t, *blocks);
        return true;
    case kPauseEveryWindow:
        if (m_state->kind != kTypeOn)
            m_state->PlaceWindowPauses(*node, *t, *blocks);
        return true;
    case kPauseAtCentre:
        m_state->PlaceCentrePause(*node, *t, *blocks, pause.type, pause.timeout);
        return true;
    default:
        return true;
    }
}

void CWindow2D::Data::PlaceGroupPauses(CNode& node, CTransformation& t, CTextBlockMap& blocks)
{
    const int32_t steps = owner.CountTypeOnSteps();
    // Without a step there is no fraction of the text to pause at.
    if (steps <= 0)
        return;
    const int32_t start = node.GetStartFrame();
    const double n = node.GetLength() - 1;
    int32_t lastGroup = INT32_MIN;
    const std::unique_ptr<CTextBlockMap> starts = blocks.CollectGroupStarts(&lastGroup);
    for (const auto& [key, block] : *starts) {
        if (!block)
            continue;
        const double f = static_cast<double>(key) / steps;
        const int32_t frame = static_cast<int32_t>(std::lround(f * n + start)) - 1;
        Key(t, start, orvia::attr::EffectPct, frame, (f - 1.0 / steps) * 100.0);
        Key(t, start, orvia::attr::PauseEnabled, frame, kPauseKeyValue);
    }
    node.InvalidateStateCaches();
}

void CWindow2D::Data::PlaceWindowPauses(CNode& node, CTransformation& t, CTextBlockMap& blocks)
{
    const Rect32 bounds = blocks.Bounds();
    if (blocks.empty() || bounds.left > bounds.right || bounds.top > bounds.bottom)
        return;
    const double visible = kind == kCrawl ? static_cast<double>(projectionRect[2]) - projectionRect[0]
                                             : static_cast<double>(projectionRect[3]) - projectionRect[1];
    // A window that shows nothing has no windows of text to count.
    if (!(visible > 0.0))
        return;
    const double span = kind == kCrawl ? static_cast<double>(bounds.right) - bounds.left
                                          : static_cast<double>(bounds.bottom) - bounds.top;
    const double k = span / visible;
    const int32_t start = node.GetStartFrame();
    const int32_t end = node.GetEndFrame();
    int64_t last = 0;
    for (int32_t frame = start; frame < end; ++frame) {
        double pct = 0.0;
        if (!ReadEffectPct(node, frame, &pct))
            continue;
        const int64_t m = static_cast<int64_t>(std::floor(pct * k * 0.01));
        if (m > last) {
            Key(t, start, orvia::attr::PauseEnabled, frame, kPauseKeyValue);
            last = m;
        }
    }
    node.InvalidateStateCaches();
}

double CWindow2D::Data::GetCentrePausePercent(CTextBlockMap& blocks)
{
    if (kind == kTypeOn)
        return 100.0;
    Rect32 lastBlock{};
    if (!blocks.empty()) {
        const CTextBlock* block = std::prev(blocks.end())->second;
        if (block)
            lastBlock = block->m_rect;
    }
    Rect32 bounds = blocks.empty() ? Rect32{} : blocks.Bounds();
    const int32_t extent[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    float runOut[2] = {0.0f, 0.0f};
    owner.GetRunOutOffset(runOut, extent);
    const double pauseData = GetPauseData();
    double offset = 0.0;
    double travel = 0.0;
    if (kind == kRoll) {
        const double visible = static_cast<double>(projectionRect[3]) - projectionRect[1];
        offset = (static_cast<double>(lastBlock.top) + lastBlock.bottom - visible) * 0.5 - pauseData;
        travel = static_cast<double>(bounds.bottom) + runOut[1];
    } else {
        const double visible = static_cast<double>(projectionRect[2]) - projectionRect[0];
        offset = (static_cast<double>(lastBlock.left) + lastBlock.right - visible) * 0.5 - pauseData;
        travel = static_cast<double>(bounds.right) + runOut[0];
    }
    // Text that travels no distance pauses at its start.
    if (travel == 0.0 || !std::isfinite(offset / travel))
        return 0.0;
    return offset / travel * 100.0;
}

void CWindow2D::Data::PlaceCentrePause(CNode& node, CTransformation& t, CTextBlockMap& blocks, int32_t type,
                                 int32_t timeout)
{
    const KeyParams typeKey = RememberKeyParams(t);
    const PauseSettings pause{kPauseAtCentre, type, timeout};
    const int32_t start = node.GetStartFrame();
    const int32_t end = node.GetEndFrame();
    const double pct = GetCentrePausePercent(blocks);

    for (int32_t attribute : {orvia::attr::PauseEnabled, orvia::attr::PauseType, orvia::attr::PauseTimeout})
        t.RemoveKeyTrack(attribute);

    if (type == kPauseTypeEndsRun) {
        // The text runs only as far as the centre, where it stays.
        std::vector<std::pair<int32_t, double>> atEnd;
        if (CAnimationState* state = node.GetAnimationState(end, 0)) {
            for (int32_t id : t.GetTrackIds()) {
                if (id != orvia::attr::EffectPct)
                    atEnd.emplace_back(id, state->GetAttribute(id, false));
            }
        }
        t.RemoveKeyTrack(orvia::attr::EffectPct);
        Key(t, start, orvia::attr::EffectPct, start, 0.0);
        Key(t, start, orvia::attr::EffectPct, end, pct);
        for (const auto& [id, value] : atEnd)
            Key(t, start, id, end, value, typeKey.present ? typeKey.kind : kDefaultInterpolation);
        PutPause(t, start, pause, 0);
        RestoreKeyParams(t, 0, orvia::attr::PauseType, typeKey);
        node.InvalidateStateCaches();
        pauseFrame = end;
        return;
    }

    t.RemoveKeyTrack(orvia::attr::EffectPct);
    Key(t, start, orvia::attr::EffectPct, start, 0.0);
    Key(t, start, orvia::attr::EffectPct, end, 100.0);
    node.InvalidateStateCaches();
    PutPause(t, start, pause, timeout);
    RestoreKeyParams(t, 0, orvia::attr::PauseType, typeKey);
    for (int32_t frame = end; frame > start; --frame) {
        double value = 0.0;
        if (!ReadEffectPct(node, frame, &value) || !(value < pct + 0.001))
            continue;
        Key(t, start, orvia::attr::EffectPct, frame, pct);
        if (IsTangentKind(typeKey.kind))
            RestoreKeyParams(t, frame - start, orvia::attr::EffectPct, typeKey);
        Key(t, start, orvia::attr::PauseEnabled, frame, kPauseKeyValue);
        Key(t, start, orvia::attr::PauseType, frame, type, kSteppedInterpolation);
        Key(t, start, orvia::attr::PauseTimeout, frame, timeout, kSteppedInterpolation);
        Key(t, start, orvia::attr::EffectPct, end, 100.0, 0);
        pauseFrame = frame;
        node.InvalidateStateCaches();
        break;
    }
}
