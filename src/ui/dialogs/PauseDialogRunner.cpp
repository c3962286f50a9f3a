#include "ui/dialogs/PauseDialogRunner.h"

#include "ui/dialogs/PauseDlg.h"

namespace orvia::ui {

bool CPauseDialogRunner::Edit(QWidget* owner, PauseOptions& options)
{
    CPauseDlg::Record record;
    record.frameRate = options.frameRate;
    record.place = options.place;
    record.release = options.release;
    if (options.release == CPauseDlg::kGpi)
        record.gpi = options.parameter;
    else
        record.frames = options.parameter;
    CPauseDlg dialog(owner, record);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const CPauseDlg::Record& chosen = dialog.GetRecord();
    options.place = chosen.place;
    options.release = chosen.release;
    options.gpi = chosen.gpi;
    options.parameter = chosen.release == CPauseDlg::kGpi ? chosen.gpi : chosen.frames;
    options.frameRate = chosen.frameRate;
    options.text = PauseText(chosen.place, chosen.release, options.parameter, chosen.frameRate);
    return true;
}

QString CPauseDialogRunner::PauseText(int32_t place, int32_t release, int32_t parameter, float frameRate) const
{
    return CPauseDlg::BuildPauseText(place, release, parameter, frameRate, 0, false);
}

} // namespace orvia::ui
