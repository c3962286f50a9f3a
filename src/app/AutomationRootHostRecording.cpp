// The application as the root object's records and saves reach it: the
// document of the active canvas view records its message; the canvas
// document keeps the record path, records its template data, the text of
// the selected text window and what the record dialog chooses, and saves
// the canvas to a path (with a record range for the length of the save).

#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/message/LastMessageRead.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "views/MfcglView.h"

namespace orvia {

namespace {
constexpr int32_t kNoRange = -1;
// What NotifySaved is told of an automation save: a save (not a record),
// and the document named after the file.
constexpr int32_t kSavedMode = 0;
} // namespace

bool CAutomationRootHost::RecordMessage(uint32_t options)
{
    const CMfcglView* view = m_app.GetCanvasView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return false;
    uint32_t flags = 0;
    if ((options & kRecordAlternate) != 0)
        flags |= CTimelineDoc::kRecordAlternate;
    if ((options & kRecordWithDialog) != 0)
        flags |= CTimelineDoc::kRecordDialog;
    if (!document->Record(flags))
        return false;
    // A record sets the document's message-reset flag.
    SetMessageReset(true);
    return true;
}

bool CAutomationRootHost::SetRecordPathToMessage()
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document)
        return false;
    document->SetRecordPath(document->GetMessagePathName());
    return true;
}

bool CAutomationRootHost::RecordTemplateData()
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    return document && document->SaveTemplateDataMessage();
}

bool CAutomationRootHost::RecordTextSelection(int32_t mode)
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    return document && document->RecordTextSelection(mode);
}

bool CAutomationRootHost::ShowRecordDialog()
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    return document && document->RecordSpecial(false, document->GetRecordPath());
}

bool CAutomationRootHost::CurrentSceneEndFrame(int32_t* end) const
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    const CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return false;
    *end = scene->GetMaxEndFrameAllTransforms();
    return true;
}

bool CAutomationRootHost::SaveCanvas(const QString& path, int32_t first, int32_t end)
{
    CTimelineDoc* document = m_app.GetTimelineDoc();
    if (!document || path.isEmpty())
        return false;
    document->SetFrameRange(first, end);
    const bool saved = document->SaveMessage(path);
    if (saved) {
        document->OnMessageSaved(path, kSavedMode, true);
        // The message saved last is the one automation clients ask for.
        if (CLastMessageRead* last = Service<CLastMessageRead>())
            last->SetPath(path);
    }
    document->SetFrameRange(kNoRange, kNoRange);
    return saved;
}

} // namespace orvia
