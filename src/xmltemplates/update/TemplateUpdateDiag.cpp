#include "xmltemplates/update/TemplateUpdateDiag.h"

#include "objects2d/data/UpdateEntry.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "xmltemplates/update/TemplateFields.h"
#include "xmltemplates/update/UpdatePaging.h"

#include <algorithm>

namespace orvia::xmltemplates {

CTemplateUpdateDiag::CTemplateUpdateDiag(CTimelineDoc* document)
    : CUpdateAdjustingDiag(QStringLiteral("Text Update"), document)
{
}

void CTemplateUpdateDiag::CollectEntries()
{
    CSceneGraph* scene = GetUpdateScene();
    if (!Document() || IsBusy())
        return;
    ClearEntries();
    if (scene)
        m_nCollected = CTemplateFields::List(*scene, CTemplateFields::kUpdateCollection, m_collectedValues, m_names,
                                             m_numbers, m_entries);
    ShowEntries();
}

// Every row's edited text into its field (unchanged ones stay as they
// are), then the views redraw.
void CTemplateUpdateDiag::ApplyUpdates()
{
    m_written = 0;
    m_refused = 0;
    const int count = std::min(static_cast<int>(m_entries.GetCount()), static_cast<int>(m_editedValues.size()));
    for (int i = 0; i < count; ++i) {
        const UpdateEntry* entry = m_entries.GetAt(static_cast<size_t>(i));
        if (!entry)
            continue;
        if (CTemplateFields::Write(*entry, CUpdatePaging::FromBoxText(m_editedValues[i])))
            ++m_written;
        else
            ++m_refused;
    }
    if (m_refused > 0)
        CLogger::Instance().Log(7, "Main", "Template Update: %d of %d fields could not be written", m_refused, count);
    CUpdateAdjustingDiag::ApplyUpdates();
}

} // namespace orvia::xmltemplates
