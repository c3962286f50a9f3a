#include "document/undo/UndoEraseAllText.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"

CUndoEraseAllText::CUndoEraseAllText() : CUndoEraseTextInWindow(nullptr, kKindEraseAllText)
{
    SetName(QStringLiteral("Erase all text in 2D Windows."));
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    document->EraseAllWindowText();
    for (CNode* node = scene->GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene->GetNextNodeInTransform(node, nullptr))
        CaptureWindow(node);
}

CTimelineDoc* CUndoEraseAllText::DocumentWithNodes()
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    return scene && scene->GetNextNode(nullptr) ? document : nullptr;
}

bool CUndoEraseAllText::Undo()
{
    CTimelineDoc* document = DocumentWithNodes();
    if (!document)
        return false;
    for (const Capture& capture : Captures()) {
        StepBack(capture.node);
        RestoreEntries(capture.node);
    }
    document->UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
    return true;
}

bool CUndoEraseAllText::Redo()
{
    CTimelineDoc* document = DocumentWithNodes();
    if (!document)
        return false;
    for (const Capture& capture : Captures()) {
        StepForward(capture.node);
        EraseEntries(capture.node);
    }
    document->UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
    return true;
}
