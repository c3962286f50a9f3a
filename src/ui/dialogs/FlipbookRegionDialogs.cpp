#include "ui/dialogs/FlipbookRegionDialogs.h"

#include "platform/prompt/PromptService.h"
#include "ui/dialogs/FlipbookRegionDlg.h"

bool CFlipbookRegionDialogs::EditRegion(orvia::views::FlipbookRegion* region, bool newFlipbook, QWidget* parent)
{
    if (!region || orvia::ServiceOrDefault<orvia::PromptService>().IsSuppressed())
        return false;
    orvia::views::FlipbookRegion shown = *region;
    if (newFlipbook) {
        shown.loop = m_loop;
        shown.embedImageData = m_embedImageData;
    }
    CFlipbookRegionDlg dialog(shown, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *region = dialog.Region();
    m_loop = region->loop;
    m_embedImageData = region->embedImageData;
    return true;
}
