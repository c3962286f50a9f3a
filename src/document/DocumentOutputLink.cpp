#include "document/DocumentOutputLink.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/ports/CanvasStandardView.h"
#include "document/ports/DocumentView.h"
#include "document/ports/SceneEntriesView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"

#include <QThread>

namespace {

// A message arrives in the canvas (the document's "loaded" hint, shown only).
constexpr uint32_t kLinkSceneArrives = orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1);

CSceneGraph* SceneOfItem(orvia::CPlayItem* item)
{
    return item ? item->GetScene() : nullptr;
}

} // namespace

struct CDocumentOutputLink::KeptTextStyle
{
    LOGFONTA font;
    EFFPAR effects;
    int32_t styleNumber;
};

CDocumentOutputLink::CDocumentOutputLink(CTimelineDoc& document, orvia::IFrameBufferManager* frameBuffers)
    : m_document(document), m_manager(dynamic_cast<orvia::CFrameBufferMgr*>(frameBuffers))
{
    if (m_manager)
        m_manager->SetDocument(this);
}

CDocumentOutputLink::~CDocumentOutputLink()
{
    if (m_manager && m_manager->GetOutputDocument() == this)
        m_manager->SetDocument(nullptr);
}

bool CDocumentOutputLink::GetCanvasStandard(CS* standard) const
{
    if (m_hasCanvasStandard && standard)
        *standard = m_canvasStandard;
    return m_hasCanvasStandard;
}

void CDocumentOutputLink::UpdateAllViews(uint32_t hint, orvia::CPlayItem* item)
{
    // A selection hint from an output names no node: the views refresh the
    // selection they have. Every other hint goes with the item's scene.
    if (orvia::hint::Code(hint) == orvia::hint::kSelectNode) {
        m_document.UpdateAllViews(nullptr, hint, nullptr);
        return;
    }
    m_document.UpdateAllViews(nullptr, hint, SceneOfItem(item));
}

void CDocumentOutputLink::ClearTextEditingPage()
{
    if (orvia::IDocumentView* canvas = m_document.GetMfcglView())
        canvas->ShowEditControl(false);
}

void CDocumentOutputLink::OnSceneClearing(orvia::CPlayItem* item)
{
    m_keptStyle = std::make_unique<KeptTextStyle>(KeptTextStyle{
        m_document.GetCurrentTextFont(), m_document.GetCurrentTextEffects(), m_document.GetCurrentTextStyleNumber()});
    CSceneGraph* scene = item ? item->GetScene() : m_document.GetCurrentScene();
    m_document.UpdateAllViews(nullptr, orvia::hint::kUpdatesSuspended, scene);
}

void CDocumentOutputLink::OnSceneCleared(int32_t flags, CSceneGraph* scene)
{
    (void)flags;
    // The style chosen before the message was emptied stays the document's.
    if (m_keptStyle) {
        m_document.RestoreTextStyle(m_keptStyle->font, m_keptStyle->effects, m_keptStyle->styleNumber);
        m_keptStyle.reset();
    }
    // The undo steps belonged to what was emptied (a failure is logged there).
    m_document.ClearUndoList(false);
    if (!scene)
        return;
    m_document.SetModified(false, scene);
    if (scene == m_document.GetCurrentScene())
        m_document.UpdateAllViews(nullptr, kLinkSceneArrives, scene);
}

void CDocumentOutputLink::SetActiveScene(const QString& title, orvia::CPlayItem* item)
{
    m_document.SetPathNameW(title, false, SceneOfItem(item));
}

void CDocumentOutputLink::ShowScene(orvia::CPlayItem* item)
{
    CSceneGraph* scene = SceneOfItem(item);
    if (!scene)
        return;
    // The message becomes its manager's active one and brings its length.
    if (orvia::CSceneManager* manager = item->GetSceneManager())
        manager->SetActiveItem(item);
    SetAnimationLength(item->GetPlayLength());
    m_document.UpdateAllViews(nullptr, kLinkSceneArrives, scene);
    // The scene's own selection is shown (high word 1: not selected again).
    if (CNode* selected = m_document.GetSelectedNode(scene))
        m_document.UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kSelectNode, 1), selected);
}

void CDocumentOutputLink::SetModifiedFlag(bool modified)
{
    m_document.SetModified(modified);
}

void CDocumentOutputLink::ClearUndoList()
{
    m_document.ClearUndoList(false);
}

void CDocumentOutputLink::NotifyViews(uint32_t hint, CSceneGraph* scene, CNode* node)
{
    if (orvia::hint::Code(hint) == orvia::hint::kSelectNode) {
        m_document.UpdateAllViews(nullptr, hint, node);
        return;
    }
    // A new current buffer's scene change comes from the canvas view: the
    // other views hear it.
    orvia::IDocumentView* sender = hint == orvia::hint::kSceneChanged ? m_document.GetMfcglView() : nullptr;
    m_document.UpdateAllViews(sender, hint, scene);
}

void CDocumentOutputLink::TakeCanvasStandard(const CS& standard)
{
    m_canvasStandard = standard;
    m_hasCanvasStandard = true;
    // The canvas view shows the message at its standard (drawn again, its
    // frame keeping its size).
    if (auto* view = dynamic_cast<orvia::ICanvasStandardView*>(m_document.GetMfcglView()))
        view->ApplyFrameBufferStandard(standard);
}

int32_t CDocumentOutputLink::GetMessageNumber() const
{
    return m_document.GetMessageNumber();
}

void CDocumentOutputLink::SetMessageNumber(int32_t number)
{
    m_document.SetMessageNumber(number);
}

void CDocumentOutputLink::SetSelectedSceneGUID(const QString& guid)
{
    m_document.SetSelectedSceneGUID(guid);
    if (orvia::CFrameBuffer* current = m_manager ? m_manager->GetCurrentFrameBuffer() : nullptr)
        current->SetSelectedSceneGUID(guid);
}

void CDocumentOutputLink::SelectInSceneTree(orvia::CPlayItem& item)
{
    // The scene tree, when it lists the item, selects it as the operator would.
    if (orvia::IAllScenesView* tree = m_document.GetAllScenesView(); tree && tree->ChooseScene(item))
        return;
    orvia::CFrameBuffer* current = m_manager ? m_manager->GetCurrentFrameBuffer() : nullptr;
    if (!current)
        return;
    // The item becomes the current one of the side that holds it; the
    // views hear of it from its scene manager.
    orvia::CSceneManager* output = current->GetOutputSceneManager();
    const bool onOutput = output && output->WithItemLocked(&item, [](orvia::CPlayItem&) {});
    current->SelectSceneByName(&item, onOutput, true);
}

void CDocumentOutputLink::TakeMessagePath(const QString& path)
{
    // Shown as the document's path; the modified mark stays as it is.
    m_document.SetPathNameW(path, false);
}

void CDocumentOutputLink::SetAnimationLength(int32_t frames)
{
    if (QThread::currentThread() != m_ownThread.thread()) {
        QMetaObject::invokeMethod(&m_ownThread, [this, frames] { SetAnimationLength(frames); }, Qt::QueuedConnection);
        return;
    }
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(nullptr, frames < 0 ? 0 : frames, true, nullptr);
}

bool CDocumentOutputLink::HasCanvasView()
{
    return m_document.GetMfcglView() != nullptr;
}
