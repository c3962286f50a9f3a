#include "automation/app/image/CaptureStart.h"

#include "scene/node/Node.h"

namespace orvia::automation {

CCaptureStart::CCaptureStart(CNode* node, int32_t frame)
{
    if (!node || !node->GetActiveTransformation() || node->IsFrameInRange(frame) || frame < 0)
        return;
    const int32_t previous = node->GetStartFrame();
    if (!node->SetStartFrame(frame, true))
        return;
    node->ResetPlayState(frame);
    m_node = node;
    m_previousStart = previous;
}

CCaptureStart::~CCaptureStart()
{
    Restore();
}

void CCaptureStart::Restore()
{
    if (!m_node)
        return;
    CNode* node = m_node;
    m_node = nullptr;
    node->SetStartFrame(m_previousStart, true);
    node->ResetPlayState(m_previousStart);
}

} // namespace orvia::automation
