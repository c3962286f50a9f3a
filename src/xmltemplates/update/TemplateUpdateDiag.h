#pragma once

// CTemplateUpdateDiag: the "Text" page of the template update window: the
// text fields of the scene as the canvas view lists them (collection 18:
// the fields shown in Alt+T, on the output's current canvas item), retyped
// six at a time and written back by the canvas view on Apply.

#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include <cstdint>

namespace orvia::xmltemplates {

class CTemplateUpdateDiag : public CUpdateAdjustingDiag
{
public:
    // The collection flags of the page: 3D templates shown in Alt+T, of the
    // output's current canvas item.
    static constexpr uint32_t kUpdateCollection = 18;

    explicit CTemplateUpdateDiag(CTimelineDoc* document);

    void CollectEntries() override;
    void ApplyUpdates() override;
    // The number of rows the last apply could not write.
    int RefusedCount() const { return m_refused; }

private:
    int m_refused = 0;
};

} // namespace orvia::xmltemplates
