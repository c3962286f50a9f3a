// CWindow2D: the arithmetic that ties the motion of crawls, rolls and
// type-ons to time (the rate that passes the text in a number of frames,
// the frames a rate needs, the type-on steps and the per-block fade) and the
// pause handling run before the text blocks are drawn.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/GLSelect.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/StateRequest.h"
#include "scene/ports/SceneOutput.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/TextBlock.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

namespace e2d = orvia::engine2d;

constexpr int32_t kAttrPauseMode = 21;
constexpr int32_t kAttrPauseType = 22;
constexpr int32_t kAttrPauseTimeout = 23;
// The pause mode and type of the pause at the centre that ends the run.
constexpr int32_t kPauseModeCentre = 6;
constexpr int32_t kPauseTypeCentre = 4;
// A mode of 5 at a frame marks a pause key there.
constexpr int32_t kPauseModeKey = 5;
// The frames at the end of a type-on node reserved for the block fade.
constexpr int32_t kFadeFrames = 4;
constexpr float kFallbackFrameRate = 29.97f;
// The off-screen GL interface (the pbuffer contexts).
constexpr int32_t kPBufferGL = 4;

struct PauseInfo
{
    int32_t mode = 0;
    int32_t type = 0;
    int32_t timeout = 0;
};

// The node's pause settings at an absolute frame; all 0 without a state.
// The settings are evaluated into a state of their own: the node's cached
// state is the one the frame being drawn holds (the render pass asks for
// the rate, and so for the pause at the first frame, in the middle of a
// draw), and taking it for another frame would move the drawn frame's
// attributes back to that frame.
PauseInfo ReadPauseInfo(CNode* node, int32_t frame)
{
    PauseInfo info;
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (!transformation)
        return info;
    const orvia::StateRequest::Timing timing{transformation->GetStart(), transformation->GetLength(),
                                             transformation->GetHoldFirst(), transformation->GetHoldLast()};
    const orvia::StateRequest::Result request = orvia::StateRequest::Resolve(frame, 0, timing, {});
    if (request.outcome != orvia::StateRequest::Outcome::Ok)
        return info;
    CAnimationState state(node);
    node->EvaluateAnimationState(request.frame - timing.start, 0, &state, transformation, false);
    info.mode = static_cast<int32_t>(state.GetAttribute(kAttrPauseMode, false));
    info.type = static_cast<int32_t>(state.GetAttribute(kAttrPauseType, false));
    info.timeout = static_cast<int32_t>(state.GetAttribute(kAttrPauseTimeout, false));
    return info;
}

bool IsSpaceCharacter(const CMyElementObj* element)
{
    return element->Kind() == e2d::kElementCharacter && static_cast<const CMyCharObj*>(element)->IsSpace();
}

int32_t CountRowSteps(const CLegacyRowBased& rowBased)
{
    int32_t steps = 0;
    for (int32_t r = 0; r < rowBased.RowCount(); ++r) {
        const CLegacyRow* row = rowBased.GetRow(r);
        if (!row)
            continue;
        for (const CLegacyRowEntry& entry : row->Entries()) {
            const CMyCharObj* character = entry.GetCharacter();
            if (character && !character->IsSpace() && entry.Flags() == 0)
                ++steps;
        }
    }
    return steps;
}

} // namespace

// The distance the text travels: whole window (-1) or all text (-2)
// extents, shortened to the centre for a pause at the centre.
double CWindow2D::Data::GetMotionDistance(int32_t extentsMode)
{
    CNode* node = owner.GetOwnerNode();
    const PauseInfo atStart = node ? ReadPauseInfo(node, node->GetStartFrame()) : PauseInfo{};
    const bool centre = atStart.mode == kPauseModeCentre && atStart.type == kPauseTypeCentre;
    const double pauseData = centre ? static_cast<double>(GetPauseData()) : 0.0;

    Rect32 extents;
    Rect32 farElement;
    owner.GetTextExtents(extentsMode, &extents, centre ? &farElement : nullptr);
    const double visibleWidth = static_cast<double>(projectionRect[2]) - projectionRect[0];
    const double visibleHeight = static_cast<double>(projectionRect[3]) - projectionRect[1];
    if (kind == kCrawl) {
        if (centre)
            return static_cast<double>(farElement.right) - farElement.left - 0.5 * visibleWidth - pauseData;
        return static_cast<double>(extents.right) - extents.left;
    }
    if (centre)
        return static_cast<double>(farElement.bottom) - farElement.top - 0.5 * visibleHeight - pauseData;
    return static_cast<double>(extents.bottom) - extents.top;
}

// The rate (pixels a frame; type-on steps a second) that passes the text
// in `frames` frames; 0.0 for other kinds and for no frames.
double CWindow2D::GetRateForFrames(int32_t frames, float frameRate)
{
    if (m_state->kind != kCrawl && m_state->kind != kRoll && m_state->kind != kTypeOn)
        return 0.0;
    if (m_state->kind == kTypeOn) {
        if (m_state->typeOnOption1)
            frames -= kFadeFrames;
        // No frames left to reveal in: no finite rate.
        if (frames <= 0)
            return 0.0;
        return static_cast<double>(CountTypeOnSteps()) * frameRate / frames;
    }
    if (frames <= 0)
        return 0.0;
    return m_state->GetMotionDistance(IsDynamic() ? -1 : -2) / frames;
}

double CWindow2D::GetDefaultAnimationRate()
{
    CNode* node = GetOwnerNode();
    if (!node)
        return 0.0;
    float frameRate = kFallbackFrameRate;
    if (const orvia::ISceneOutput* output = GetFrameBuffer()) {
        const double viewRate = output->GetViewFrameRate();
        if (viewRate > 0.0)
            frameRate = static_cast<float>(viewRate);
    }
    return GetRateForFrames(node->GetLength() - 1, frameRate);
}

// The frames the text needs at `rate`; the node's length - 1 for other
// kinds and for a rate that is not positive.
int32_t CWindow2D::GetFramesForRate(double rate, float frameRate)
{
    CNode* node = GetOwnerNode();
    const int32_t length = node ? node->GetLength() - 1 : 0;
    if (m_state->kind != kCrawl && m_state->kind != kRoll && m_state->kind != kTypeOn)
        return length;
    // A rate that is 0, negative or not a number never passes the text.
    if (!(rate > 0.0))
        return length;
    double frames = 0.0;
    if (m_state->kind == kTypeOn)
        frames = std::ceil(static_cast<double>(CountTypeOnSteps()) / rate * frameRate);
    else
        frames = std::ceil(m_state->GetMotionDistance(-1) / rate);
    if (!std::isfinite(frames))
        return length;
    const int32_t extra = (m_state->kind == kTypeOn && m_state->typeOnOption1) ? kFadeFrames : 0;
    const double clamped = std::clamp(frames, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX - extra));
    return static_cast<int32_t>(clamped) + extra;
}

// Non-space characters, embedded media and visible row entries.
int32_t CWindow2D::CountTypeOnSteps() const
{
    int32_t steps = 0;
    const CMyElementOL& list = const_cast<CPelmar2dCGWnd&>(m_state->engineWindow).DisplayData().ElementList();
    for (const auto& element : list.Elements()) {
        if (!element || element->IsDeleted())
            continue;
        switch (element->Kind()) {
        case e2d::kElementCharacter:
            if (!IsSpaceCharacter(element.get()))
                ++steps;
            break;
        case e2d::kElementImage:
        case e2d::kElementFlipbook:
        case e2d::kElementMovie:
            ++steps;
            break;
        case e2d::kElementRowBased:
            if (const CLegacyRowBased* rowBased = static_cast<const CLegacy2DElement*>(element.get())->RowBased())
                steps += CountRowSteps(*rowBased);
            break;
        default:
            break;
        }
    }
    return steps;
}

// The fade of a type-on block for this pass, advancing it.
float CWindow2D::GetTypeOnBlockFade(orvia::ISceneOutput* frameBuffer, CTextBlock* block, CGL* gl)
{
    if (!block)
        return 1.0f;
    CSceneGraph* scene = GetSceneGraph();
    const bool mayAdvance = !(frameBuffer && frameBuffer->IsClone() && gl && gl == ::GL(kPBufferGL));
    const bool running = frameBuffer && frameBuffer->IsOutputRunning();
    // A play being started (or an idle output) shows the reveal the node's
    // timing gives, without stepping the block.
    if (frameBuffer && frameBuffer->IsPlayRequested() && (!frameBuffer->IsRenderBusy() || !running))
        return GetTypeOnReveal(block, frameBuffer);
    if ((scene && scene->IsRunning()) || running) {
        if (block->m_nSequenceKey > m_state->lastTypeOnPos.load())
            block->m_fFade = 0.0f;
        const float fade = block->m_fFade;
        if (fade >= 1.0f || !mayAdvance)
            return fade;
        const bool fields = frameBuffer && frameBuffer->UsesFields();
        block->m_fFade = std::min(1.0f, fade + (fields ? 0.125f : 0.25f));
        return fade;
    }
    return 1.0f;
}

// Pause handling before the text blocks are drawn.
bool CWindow2D::Data::UpdatePauseState()
{
    CNode* node = owner.GetOwnerNode();
    const int32_t frame = owner.GetCurrentFrame();
    const PauseInfo atFrame = ReadPauseInfo(node, frame);
    const bool crossed = CrossedPauseType5();
    CTransformation* transformation = node ? node->GetTransformation() : nullptr;
    CSceneGraph* scene = owner.GetSceneGraph();

    if (atFrame.mode == kPauseModeKey && transformation && transformation->IsPaused()) {
        if (transformation->IsPauseOver(frame, owner.GetCurrentField()) && scene)
            scene->SetPausedNode(nullptr);
        return crossed;
    }
    if (!crossed)
        return false;
    if (!node)
        return true;
    const PauseInfo atStart = ReadPauseInfo(node, node->GetStartFrame());
    if (scene)
        scene->SetPausedNode(node);
    if (transformation && !transformation->IsPaused())
        transformation->SetPause(atStart.type, atStart.timeout);
    return true;
}
