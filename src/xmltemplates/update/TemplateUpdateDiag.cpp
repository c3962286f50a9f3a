#include "xmltemplates/update/TemplateUpdateDiag.h"

#include "objects2d/data/UpdateEntry.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "views/MfcglView.h"

#include <vector>

namespace orvia::xmltemplates {

CTemplateUpdateDiag::CTemplateUpdateDiag(CTimelineDoc* document)
    : CUpdateAdjustingDiag(QStringLiteral("Text Update"), document)
{
}

// The canvas view lists the fields (the fourth list, the descriptions, is
// not shown); the page keeps one entry per row.
void CTemplateUpdateDiag::CollectEntries()
{
    CMfcglView* view = CanvasView();
    if (!view || IsBusy())
        return;
    ClearEntries();
    QStringList descriptions;
    std::vector<UpdateEntry*> records;
    view->ListTemplateFields(m_collectedValues, m_names, m_numbers, descriptions, kUpdateCollection, &records);
    for (UpdateEntry* record : records)
        m_entries.AddTail(record);
    m_nCollected = view->GetTemplateFieldCount();
    ShowEntries();
}

// The canvas view writes every row's edited text into its field (unchanged
// ones stay as they are); the names its 3D templates queued are dropped,
// then the views redraw.
void CTemplateUpdateDiag::ApplyUpdates()
{
    m_refused = 0;
    if (CMfcglView* view = CanvasView()) {
        m_refused = view->ApplyTemplateTexts(m_editedValues, kUpdateCollection);
        if (CSceneGraph* scene = view->GetCurrentScene())
            scene->ClearQueuedNames();
    }
    if (m_refused > 0)
        CLogger::Instance().Log(7, "Main", "Template Update: %d of %d fields could not be written", m_refused,
                                static_cast<int>(m_editedValues.size()));
    CUpdateAdjustingDiag::ApplyUpdates();
}

} // namespace orvia::xmltemplates
