#include "ui/sdboard/SqueezebackFamily.h"

#include "output/manager/FrameBufferMgr.h"
#include "ui/sdboard/BlixPanel.h"

namespace orvia::ui {

void CSqueezebackFamily::CreateSqueezebackDialog(CMfcglView&) {}

void CSqueezebackFamily::ReleaseView(CMfcglView&) {}

bool CSqueezebackFamily::HasSqueezebackBuffer() const
{
    CFrameBufferMgr* manager = CBlixPanel::GetFrameBufferMgr();
    if (!manager)
        return false;
    for (int32_t number = 0; number < manager->GetCount(); ++number)
        if (manager->HasOutputKind(CFrameBufferMgr::kKindSd, number))
            return true;
    return false;
}

void CSqueezebackFamily::RunSqueezebackDesigner(CMfcglView&)
{
    m_panel.RunSqueezebackPanel();
}

} // namespace orvia::ui
