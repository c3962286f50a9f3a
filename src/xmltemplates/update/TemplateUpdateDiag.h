#pragma once

// CTemplateUpdateDiag: the "Text" page of the template update window: the
// text fields of the scene (CTemplateFields, collection 18), retyped six at
// a time and written back into their fields by Apply.

#include "xmltemplates/update/UpdateAdjustingDiag.h"

namespace orvia::xmltemplates {

class CTemplateUpdateDiag : public CUpdateAdjustingDiag
{
public:
    explicit CTemplateUpdateDiag(CTimelineDoc* document);

    void CollectEntries() override;
    void ApplyUpdates() override;
    // The number of fields the last apply wrote, and refused.
    int WrittenCount() const { return m_written; }
    int RefusedCount() const { return m_refused; }

private:
    int m_written = 0;
    int m_refused = 0;
};

} // namespace orvia::xmltemplates
