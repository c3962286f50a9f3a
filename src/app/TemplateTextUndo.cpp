#include "app/TemplateTextUndo.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoEditRichText.h"
#include "document/undo/UndoList.h"
#include "platform/services/ServiceSlot.h"
#include "templates3d/template/Template3D.h"

#include <utility>

namespace orvia {

CUndoList* CTemplateTextUndo::History()
{
    const COrviaApp* app = Service<COrviaApp>();
    CTimelineDoc* document = app ? app->GetTimelineDoc() : nullptr;
    return document ? &document->GetUndoList() : nullptr;
}

bool CTemplateTextUndo::CanRecord() const
{
    const CUndoList* history = History();
    return history && !history->IsUndoing() && !history->IsRedoing();
}

bool CTemplateTextUndo::RecordTextEdit(C3DTemplate& target, TemplateTextSnapshot before, TemplateTextSnapshot after)
{
    CUndoList* history = History();
    CNode* node = target.GetOwnerNode();
    if (!history || !node || !CanRecord())
        return false;
    history->Add(new CUndoEditRichText(node, std::move(before), std::move(after)));
    return true;
}

} // namespace orvia
