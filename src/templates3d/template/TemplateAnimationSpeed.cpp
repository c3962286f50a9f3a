// C3DTemplate: the speed and timing that the "Animation" page edits: a
// crawl's or roll's speed as a share of the clip bound per frame, the rate
// for a duration and the duration for a rate.

#include "templates3d/template/Template3D.h"

#include "scene/node/Node.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTemplateSpeedPercentMost = 100.0;
constexpr double kTemplateSpeedPercentUnit = 0.01;

} // namespace

double C3DTemplate::GetClipBoundExtent() const
{
    const auto [left, right, top, bottom] = m_editor.GetBox();
    const double extent = m_editor.GetMode() == C3DTemplateEditor::kRoll ? top - bottom : right - left;
    return std::isfinite(extent) ? std::fabs(extent) : 0.0;
}

double C3DTemplate::RateForSpeedPercent(double percent) const
{
    const double speed = std::isfinite(percent) ? std::clamp(percent, 0.0, kTemplateSpeedPercentMost) : 0.0;
    return speed * GetClipBoundExtent() * kTemplateSpeedPercentUnit;
}

double C3DTemplate::SpeedPercentForRate(double rate) const
{
    const double extent = GetClipBoundExtent();
    if (extent == 0.0 || !std::isfinite(rate))
        return 0.0;
    return rate / extent / kTemplateSpeedPercentUnit;
}

double C3DTemplate::GetRateForDuration(int32_t frames, float frameRate) const
{
    return m_editor.GetRateForFrames(frames, frameRate, GetTravelDistance());
}

int32_t C3DTemplate::GetDurationForRate(double rate, float frameRate) const
{
    return m_editor.GetFramesForRate(rate, frameRate, GetTravelDistance());
}

void C3DTemplate::SetAnimationSpeed(double rate, float frameRate)
{
    m_editor.SetRate(rate);
    if (frameRate > 0.0f)
        m_editor.SetFrameRate(frameRate);
    if (CNode* node = GetOwnerNode()) {
        m_editor.SetRateTransformation(node->GetTransformation());
        m_editor.SetRateComputed(true);
    }
}
