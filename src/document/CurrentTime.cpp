#include "document/CurrentTime.h"

#include "document/ports/TimeView.h"
#include "platform/prompt/PromptService.h"

#include <algorithm>
#include <cmath>

int32_t CCurrentTime::MaximumFrame() const
{
    const int32_t wholeRate = static_cast<int32_t>(std::lround(m_framesPerSecond));
    return kMaximumMinutes * 60 * wholeRate;
}

bool CCurrentTime::SetAnimationLength(orvia::ITimeView* sender, int32_t frame, bool tracking,
                                      orvia::ITimeView* canvasView)
{
    const int32_t previous = m_currentFrame;
    const bool withinMaximum = frame <= MaximumFrame();
    if (!withinMaximum) {
        orvia::PromptService::Instance().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("Maximum animation length is %1 minutes").arg(kMaximumMinutes), orvia::MB_OK));
        if (sender)
            sender->PostCurrentFrame(tracking, previous);
    }
    m_currentFrame = frame;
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
        *framesPerSecond = kViewRateWithoutMainFrame;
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
