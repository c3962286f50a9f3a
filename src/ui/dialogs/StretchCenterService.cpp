#include "ui/dialogs/StretchCenterService.h"

#include "ui/dialogs/StretchCenterDialog.h"

void CStretchCenterService::Open(QWidget* owner, intptr_t value, Chosen chosen)
{
    // The popup deletes itself when it closes.
    new CStretchCenterDialog(owner, value, std::move(chosen));
}
