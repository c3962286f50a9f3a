#pragma once

// CPauseDialogRunner: the pause options dialog (CPauseDlg) as the "Events"
// page's "Modify Pause" runs it (ui::IPauseDialog): the events node's pause
// at a key frame, released by a key, a time-out, a GPI pin or a replay.
// Installed at start-up. User-interface thread only.

#include "ui/ports/PauseDialog.h"

namespace orvia::ui {

class CPauseDialogRunner : public IPauseDialog
{
public:
    bool Edit(QWidget* owner, PauseOptions& options) override;
    QString PauseText(int32_t place, int32_t release, int32_t parameter, float frameRate) const override;
};

} // namespace orvia::ui
