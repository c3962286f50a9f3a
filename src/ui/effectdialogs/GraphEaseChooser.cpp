#include "ui/effectdialogs/GraphEaseChooser.h"

#include "ui/effectdialogs/EaseDlg.h"

namespace orvia::ui {

bool CGraphEaseChooser::ChooseEase(QWidget* parent, float framesPerSecond, int32_t& kind, int32_t& easeTime)
{
    CEaseDlg dialog(parent, framesPerSecond);
    dialog.SetEaseType(kind);
    dialog.SetEaseTime(easeTime);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    kind = dialog.GetEaseType();
    easeTime = dialog.GetEaseTime();
    return true;
}

} // namespace orvia::ui
