// The current buffer's message put into the canvas (ActivateScene): the
// document's undo steps go with the message that leaves, a preview output
// leaves its preview still, a buffer without a message gets an empty one, a
// message the buffer added itself takes the buffer's standard, the document
// takes the message's canvas standard, path and number (or gives the buffer
// its number), the main window takes the buffer's output flag, its views
// hear that the scene arrived, and a play request gives the application (or
// the buffer, in scene-length mode) the message's length and moves the
// transport to it.

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/ports/MainFrameOutputFlag.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputMainWindow.h"
#include "output/scenes/PlayItem.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

namespace orvia {

namespace {

constexpr uint32_t kHintSceneArrives = 0x10012;
constexpr uint32_t kHintCurrentNode = 1;

} // namespace

void CFrameBufferMgr::ExchangeMessageNumber(CFrameBuffer& buffer)
{
    if (buffer.KeepsMessageNumbers()) {
        if (buffer.GetMessageNumber() >= 0)
            m_document->SetMessageNumber(buffer.GetMessageNumber());
    } else if (m_document->GetMessageNumber() >= 0) {
        buffer.SetMessageNumber(m_document->GetMessageNumber());
    }
}

bool CFrameBufferMgr::ActivateScene(bool notify, bool play)
{
    if (!m_document || !m_canvasView)
        return false;
    CFrameBuffer* buffer = GetCurrentFrameBuffer();
    if (notify && buffer && !buffer->IsPlaying() && !buffer->IsRunning())
        m_document->ClearUndoList();
    if (buffer && buffer->GetOutputIndex() >= 0 && IsPreviewRole(GetFrameBufferRole(buffer->GetOutputIndex())))
        buffer->EndPreview(false);
    if (buffer && m_documentView)
        buffer->SetCanvasView(m_documentView);
    CPlayItem* item = GetCurrentItem();
    CSceneGraph* scene = item ? item->GetScene() : nullptr;
    if (item && scene) {
        CLogger::Instance().Log(1, "Scene", "Activating (%s, %s) in FB %d", qPrintable(item->GetFileName()),
                                qPrintable(item->GetName()), m_current);
        // A message the buffer made for itself shows at the buffer's standard.
        if (buffer && buffer->GetLastAddedScene() == scene)
            buffer->ResetAddedScene(true);
        CS standard;
        if (item->GetItemResolution(&standard))
            m_document->TakeCanvasStandard(standard);
        m_document->TakeMessagePath(item->GetFilePath());
        if (buffer) {
            ExchangeMessageNumber(*buffer);
            IMainFrameOutputFlag* mainFrame = Service<IMainFrameOutputFlag>();
            if (mainFrame && mainFrame->GetOutputFlag() != buffer->GetMainOutputFlag())
                mainFrame->SetOutputFlag(buffer->GetMainOutputFlag());
        }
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
    const bool sceneLength = buffer && buffer->IsSceneLengthMode();
    if (item) {
        if (sceneLength)
            buffer->SetSceneLengthMode(true, notify);
        else
            m_document->SetAnimationLength(item->GetPlayLength());
    }
    // The transport stands at the message's end while nothing plays.
    if (buffer && item && !sceneLength)
        buffer->SetTransportFrame(item->GetPlayLength(), true);
    return true;
}

} // namespace orvia
