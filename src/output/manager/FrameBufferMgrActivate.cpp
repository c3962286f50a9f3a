// The current buffer's message put into the canvas (ActivateScene): the
// document's undo steps go with the message that leaves, a buffer without a
// message gets an empty one, the document takes the message's canvas
// standard and path, its views hear that the scene arrived, and a play
// request gives the application the message's length.

#include "gl/CS.h"
#include "output/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/ports/OutputDocument.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

namespace {

constexpr uint32_t kHintSceneArrives = 0x10012;
constexpr uint32_t kHintCurrentNode = 1;

} // namespace

bool CFrameBufferMgr::ActivateScene(bool notify, bool play)
{
    if (!m_document || !m_canvasView)
        return false;
    CFrameBuffer* buffer = GetCurrentFrameBuffer();
    if (notify && buffer && !buffer->IsPlaying() && !buffer->IsRunning())
        m_document->ClearUndoList();
    if (buffer && m_documentView)
        buffer->SetCanvasView(m_documentView);
    CPlayItem* item = GetCurrentItem();
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    if (item && scene) {
        CLogger::Instance().Log(1, "Scene", "Activating (%s, %s) in FB %d", qPrintable(item->GetFileName()),
                                qPrintable(item->GetName()), m_current);
        CS standard;
        if (item->GetItemResolution(&standard))
            m_document->TakeCanvasStandard(standard);
        m_document->TakeMessagePath(item->GetFilePath());
        if (notify && !play)
            return true;
        if (notify) {
            m_document->NotifyViews(kHintSceneArrives, scene, nullptr);
            if (!scene->GetNextTimelineNode(nullptr))
                m_document->NotifyViews(kHintCurrentNode, scene, scene->GetNextNode(nullptr));
        }
    } else if (buffer) {
        // A buffer without a message gets an empty one in the canvas.
        buffer->AddSceneToPlayMap(notify, 0, true);
        item = GetCurrentItem();
    }
    if (!play || (buffer && buffer->IsPlaying()))
        return true;
    if (item)
        m_document->SetAnimationLength(item->GetPlayLength());
    return true;
}

} // namespace orvia
