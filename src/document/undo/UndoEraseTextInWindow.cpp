#include "document/undo/UndoEraseTextInWindow.h"

#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

namespace {
const char* const kCaptureReference = "CUndoEraseTextInWindow::Captures";
}

CUndoEraseTextInWindow::CUndoEraseTextInWindow(CNode* node) : CUndoEraseTextInWindow(node, kKindEraseTextInWindow)
{
}

CUndoEraseTextInWindow::CUndoEraseTextInWindow(CNode* node, int32_t kind) : CUndoEvent(node, kind) {}

CUndoEraseTextInWindow::~CUndoEraseTextInWindow()
{
    for (const Capture& capture : m_captures)
        capture.node->Release(kCaptureReference);
}

CWindow2D* CUndoEraseTextInWindow::WindowOf(const CNode* node)
{
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

bool CUndoEraseTextInWindow::CaptureWindow(CNode* node)
{
    const CWindow2D* window = WindowOf(node);
    if (!window)
        return false;
    node->AddRef(kCaptureReference);
    m_captures.push_back({node, window->CaptureErasedRows()});
    return true;
}

const CUndoEraseTextInWindow::Capture* CUndoEraseTextInWindow::CaptureOf(const CNode* node) const
{
    for (const Capture& capture : m_captures) {
        if (capture.node == node)
            return &capture;
    }
    return nullptr;
}

bool CUndoEraseTextInWindow::Finish()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    if (!GetNode())
        SetNode(document->GetSelectedNode());
    CNode* node = GetNode();
    // Nothing to erase: the event is not kept.
    if (!WindowOf(node) || !document->EraseCurrentWindowText())
        return false;
    SetName(QString::fromStdString(node->GetName()) + QStringLiteral(": Erase all text in current 2D window."));
    CaptureWindow(node);
    return true;
}

bool CUndoEraseTextInWindow::Undo()
{
    StepBack(GetNode());
    RestoreEntries(GetNode());
    return true;
}

bool CUndoEraseTextInWindow::Redo()
{
    StepForward(GetNode());
    EraseEntries(GetNode());
    return true;
}

void CUndoEraseTextInWindow::StepBack(CNode* node)
{
    if (CWindow2D* window = WindowOf(node))
        window->StepEraseGeneration(-1);
}

void CUndoEraseTextInWindow::StepForward(CNode* node)
{
    if (CWindow2D* window = WindowOf(node))
        window->StepEraseGeneration(1);
}

int32_t CUndoEraseTextInWindow::RestoreEntries(CNode* node)
{
    CWindow2D* window = WindowOf(node);
    const Capture* capture = CaptureOf(node);
    if (!window || !capture)
        return 0;
    const int32_t restored = window->RestoreErasedRows(capture->rows);
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>())
        document->SetModified(true);
    return restored;
}

int32_t CUndoEraseTextInWindow::EraseEntries(CNode* node)
{
    CWindow2D* window = WindowOf(node);
    const Capture* capture = CaptureOf(node);
    if (!window || !capture)
        return 0;
    const int32_t erased = window->EraseRecordedRows(capture->rows);
    if (CTimelineDoc* document = orvia::Service<CTimelineDoc>())
        document->SetModified(true);
    return erased;
}
