// C3DTemplateEditor: the rates of the animation modes, the type-on reveal
// and its paragraph-end pauses.

#include "templates3d/template/TemplateEditor.h"

#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/textmgr/TypeOnPause.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A reveal position this close below a whole step counts as that step.
constexpr double kStepRounding = 0.0001;

int32_t ToFrames(double frames)
{
    if (!(frames >= 1.0))
        return 1;
    return frames >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(frames);
}

} // namespace

double C3DTemplateEditor::GetRateForFrames(int32_t frames, float frameRate, double travel) const
{
    if (frames <= 0)
        return 0.0;
    if (m_mode != kTypeOn)
        return travel / frames;
    // Each paragraph-end pause takes a frame of its own; a text with no
    // frame left to type in has no rate (rather than a division by zero).
    const int64_t typingFrames = static_cast<int64_t>(frames) - m_typeOn.OffsetCount();
    if (typingFrames <= 0)
        return 0.0;
    return static_cast<double>(m_typeOn.typeOnCount) * frameRate / static_cast<double>(typingFrames);
}

int32_t C3DTemplateEditor::GetFramesForRate(double rate, float frameRate, double travel) const
{
    if (!(rate > 0.0))
        return 1;
    if (m_mode == kTypeOn)
        return ToFrames(std::ceil(m_typeOn.typeOnCount / rate * frameRate + m_typeOn.OffsetCount()));
    return ToFrames(std::round(travel / rate));
}

bool C3DTemplateEditor::IsTypeOnPauseFrame(CNode* node, int32_t frame, int32_t field, const TypeOnState* state,
                                           double rate, bool absolute)
{
    if (!node || field == 1 || !(rate > 0.0))
        return false;
    const int32_t start = node->GetStartFrame();
    const bool moved = frame > m_lastTestedFrame || (frame < m_lastTestedFrame && frame == start) || m_rateComputed == 0;
    if (!(absolute && state && state->finished))
        m_lastTestedFrame = frame;
    if (!moved || m_mode != kTypeOn)
        return false;
    int32_t enabled = 0, type = 0, timeout = 0;
    if (!node->GetPauseInfo(start, &enabled, &type, &timeout) || enabled != kPauseAtParagraphEnds)
        return false;
    int64_t relative = frame;
    if (!absolute) {
        relative -= start;
        if (relative < 0)
            return true;
    }
    if (relative == 0)
        return true;
    return orvia::FindTypeOnPauseFrame(static_cast<int32_t>(relative), m_frameRate / rate, state);
}

bool C3DTemplateEditor::CheckTypeOnPause(CNode* node, int32_t frame, int32_t field, const TypeOnState* state,
                                         double rate, bool absolute)
{
    const bool step = IsTypeOnPauseFrame(node, frame, field, state, rate, absolute);
    if (!node)
        return step;
    CTransformation* transformation = node->GetActiveTransformation();
    CSceneGraph* scene = node->GetScene();
    if (transformation && transformation->IsPaused()) {
        if (transformation->IsPauseOver(frame, field) && scene)
            scene->SetPausedNode(nullptr);
        return step;
    }
    if (!step)
        return step;
    int32_t enabled = 0, type = 0, timeout = 0;
    node->GetPauseInfo(node->GetStartFrame(), &enabled, &type, &timeout);
    if (scene)
        scene->SetPausedNode(node);
    if (transformation && !transformation->IsPaused())
        transformation->SetPause(type, timeout);
    return step;
}

void C3DTemplateEditor::RevealTypeOn(const CNode* node, int32_t frame, int32_t field, TypeOnState* state,
                                     double rate, bool absolute) const
{
    if (!state)
        return;
    if (frame == -1) {
        for (const auto& [character, index] : state->characters)
            character->SetVisibility(1.0);
        return;
    }
    const int32_t steps = state->typeOnCount;
    if (steps <= 0) {
        state->finished = true;
        return;
    }
    state->visibility.resize(static_cast<size_t>(steps), 0.0);
    int64_t f = std::max(frame, 0);
    int64_t last = -1;
    if (!absolute) {
        const int32_t start = node ? node->GetStartFrame() : 0;
        last = node ? static_cast<int64_t>(node->GetEndFrame()) - start : 0;
        f = std::clamp<int64_t>(static_cast<int64_t>(frame) - start, 0, last + 1);
    }
    double x = static_cast<double>(f);
    if (f != 0 && f != last && field == 1)
        x += 0.5;
    const double framesPerStep = m_frameRate / rate;
    orvia::TypeOnPausePosition pauses;
    const bool pausing = orvia::FindTypeOnPauseFrame(static_cast<int32_t>(std::min<int64_t>(f, INT32_MAX)),
                                                     framesPerStep, state, &pauses);
    auto& visibility = state->visibility;
    if (pausing) {
        const int32_t shown = std::clamp(pauses.reached, 0, steps);
        std::fill(visibility.begin(), visibility.begin() + shown, 1.0);
        std::fill(visibility.begin() + shown, visibility.end(), 0.0);
    } else {
        // A rate at or below 0 (or not a number) reveals nothing; a negative
        // or huge position stays within the steps.
        double position = (x - pauses.passed) / framesPerStep;
        if (!(position >= 0.0))
            position = 0.0;
        position = std::min(position, static_cast<double>(steps));
        int32_t reached = static_cast<int32_t>(position);
        const bool roundedUp = position - reached + kStepRounding >= 1.0;
        if (roundedUp)
            reached = std::min(reached + 1, steps);
        std::fill(visibility.begin(), visibility.begin() + reached, 1.0);
        std::fill(visibility.begin() + reached, visibility.end(), 0.0);
        if (reached < steps && GetOption(kFadeIn) && !roundedUp)
            visibility[static_cast<size_t>(reached)] = position - reached;
        if (reached == steps)
            state->finished = true;
    }
    for (const auto& [character, index] : state->characters) {
        if (index >= 0 && index < steps)
            character->SetVisibility(visibility[static_cast<size_t>(index)]);
    }
}
