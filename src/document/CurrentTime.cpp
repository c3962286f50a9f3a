#include "document/CurrentTime.h"

#include "core/types/TimeCodeValue.h"
#include "document/ports/MessageFrame.h"
#include "document/ports/TimeView.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>
#include <cmath>

float CCurrentTime::GetFramesPerSecond() const
{
    const orvia::IMessageFrame* frame = orvia::Service<orvia::IMessageFrame>();
    const float rate = frame ? frame->GetCanvasCS().frameRate : 0.0f;
    return rate > 0.0f ? rate : m_framesPerSecond;
}

int32_t CCurrentTime::MaximumFrame() const
{
    const int32_t wholeRate = static_cast<int32_t>(std::lround(GetFramesPerSecond()));
    return kMaximumMinutes * 60 * wholeRate;
}

bool CCurrentTime::SetAnimationLength(orvia::ITimeView* sender, int32_t frame, bool tracking,
                                      orvia::ITimeView* canvasView)
{
    const int32_t previous = m_currentFrame;
    const bool withinMaximum = frame <= MaximumFrame();
    if (!withinMaximum) {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("Maximum animation length is %1 minutes").arg(kMaximumMinutes), orvia::MB_OK));
        if (sender)
            sender->PostCurrentFrame(tracking, previous);
    }
    m_currentFrame = frame;
    if (frame != previous && !tracking) {
        if (orvia::IMessageFrame* mainFrame = orvia::Service<orvia::IMessageFrame>()) {
            const int32_t rate = static_cast<int32_t>(std::lround(GetFramesPerSecond()));
            const std::string code = orvia::FormatTimeCode({0, rate, frame}, true);
            mainFrame->ShowStatusText(QStringLiteral("Time updated to %1").arg(QString::fromStdString(code)));
        }
    }
    if (canvasView) {
        canvasView->SetCurrentFrame(tracking, frame);
        return withinMaximum;
    }
    // A view may leave the list while it is told: walk a copy.
    const std::vector<orvia::ITimeView*> views = m_views;
    for (orvia::ITimeView* view : views) {
        if (view != sender && view->HasWindow())
            view->SetCurrentFrame(tracking, frame);
    }
    return withinMaximum;
}

void CCurrentTime::AddViewTimer(orvia::ITimeView* view, int32_t* currentFrame, float* framesPerSecond)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
    if (currentFrame)
        *currentFrame = m_currentFrame;
    if (framesPerSecond)
        *framesPerSecond = ViewFrameRate();
}

float CCurrentTime::ViewFrameRate() const
{
    // The current output's rate, else the canvas's, else a fixed rate
    // without a main frame.
    const orvia::IMessageFrame* frame = orvia::Service<orvia::IMessageFrame>();
    if (!frame)
        return kViewRateWithoutMainFrame;
    CS output{};
    if (frame->GetOutputCS(&output) && output.frameRate > 0.0f)
        return output.frameRate;
    const float canvas = frame->GetCanvasCS().frameRate;
    return canvas > 0.0f ? canvas : kViewRateWithoutMainFrame;
}

void CCurrentTime::RemoveViewTimer(orvia::ITimeView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CCurrentTime::NotifyViewTimers(orvia::ITimeView* except, float framesPerSecond)
{
    const std::vector<orvia::ITimeView*> views = m_views;
    for (orvia::ITimeView* view : views) {
        if (view != except && view->HasWindow())
            view->SetFrameRate(framesPerSecond);
    }
}
