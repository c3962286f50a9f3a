// Ctrl+Alt+PgUp and Ctrl+Alt+Shift+PgUp: Play as if Ctrl were held, so that
// the output plays alone (all outputs while Shift is held), whatever keys
// the command came with (the remote interface and menus send it too).

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

void CMfcglViewCommands::OnPlayForcedOutput(CMfcglView& view)
{
    view.SetForcedOutputPlay(true);
    view.OnPlay();
}
