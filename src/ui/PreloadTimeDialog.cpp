#include "ui/PreloadTimeDialog.h"

#include "ui/DlgKORPreload.h"

namespace orvia {

bool CPreloadTimeDialog::EditPreload(float frameRate, int32_t minimum, int32_t* preload)
{
    if (!preload)
        return false;
    CDlgKORPreload dialog(m_parent);
    dialog.SetFrameRate(frameRate);
    dialog.SetMinimumPreload(minimum);
    dialog.SetPreload(*preload);
    dialog.OnInitDialog();
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed)
        *preload = dialog.GetPreload();
    return confirmed;
}

} // namespace orvia
