#include "automation/appproxies/image/CaptureStart.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"

namespace orvia::automation {

namespace {

// Moves the node's start (its children that share the transformation
// follow) without recording a macro line: the capture's move is no edit
// of the user's. The scene's record flag is cleared for the move and put
// back as it was.
bool MoveStartUnrecorded(CNode& node, int32_t start)
{
    CSceneGraph* scene = node.GetScene();
    const IAutomationProxy* proxy = scene ? scene->GetKeptProxy() : nullptr;
    const bool recording = proxy && proxy->IsRecordingOn();
    if (recording)
        scene->SetMacroRecording(false);
    const bool moved = node.SetStartFrame(start, true);
    if (recording)
        scene->SetMacroRecording(true);
    return moved;
}

} // namespace

CCaptureStart::CCaptureStart(CNode* node, int32_t frame)
{
    if (!node || !node->GetActiveTransformation() || node->IsFrameInRange(frame) || frame < 0)
        return;
    const int32_t previous = node->GetStartFrame();
    if (!MoveStartUnrecorded(*node, frame))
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
    MoveStartUnrecorded(*node, m_previousStart);
    node->ResetPlayState(m_previousStart);
}

} // namespace orvia::automation
