// The canvas view's background commands: "Change background" shows the
// background menu; "Solid/Ramp Color" opens the colour
// picker on the background of the selection (the selected text window's,
// or the scene's), which the picker hands back through
// ApplyColorDialogBackground as one undo step; "Canvas Color" shows or
// hides the view's own background, and with Ctrl held opens the picker on
// its colour and checkerboard.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/ports/InputState.h"
#include "objects2d/background/Background.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/window/Window2D.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/menus/CanvasMenus.h"
#include "views/ports/ColorPicker.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// The scene without a background object starts the picker at this grey
// while the view's own background is shown, else at black.
constexpr uint32_t kColourCommandsShownGrey = 0xC0C0C0;

bool ColourCommandsControlDown()
{
    const orvia::IInputState* input = orvia::Service<orvia::IInputState>();
    return input && input->ControlDown();
}

} // namespace

void CMfcglViewCommands::OnBackgroundColor(CMfcglView& view)
{
    orvia::views::IColorPicker* picker = orvia::Service<orvia::views::IColorPicker>();
    if (!picker || !view.m_state->document)
        return;
    const CBackground* current = nullptr;
    uint32_t colour = 0;
    if (auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(false))) {
        current = dynamic_cast<const CBackground*>(window->GetBackgroundPrimitive());
    } else {
        current = dynamic_cast<const CBackground*>(view.m_state->document->GetBackgroundPrimitive());
        if (!current && view.ViewBackground().IsShown())
            colour = kColourCommandsShownGrey;
    }
    picker->EditSelectionBackground(current, colour);
}

void CMfcglViewCommands::OnToggleBackground(CMfcglView& view)
{
    orvia::CCanvasBackgroundSettings& background = view.ViewBackground();
    if (ColourCommandsControlDown()) {
        orvia::views::IColorPicker* picker = orvia::Service<orvia::views::IColorPicker>();
        if (!picker)
            return;
        if (!background.IsShown()) {
            background.SetShown(true);
            background.SaveShown();
            view.m_state->InvalidateWhole();
        }
        picker->EditCanvasBackground(background.GetColour(), background.IsCheckerboard());
        return;
    }
    background.SetShown(!background.IsShown());
    background.SaveShown();
    view.m_state->InvalidateWhole();
}

// "Change background": the canvas's "Background" menu at the pointer
// ("&Solid/Ramp Color", "&Graphic File", "&Delete"), each item enabled
// while the view carries its command out; the chosen item runs as the
// view's command.
void CMfcglViewCommands::OnChangeBackground(CMfcglView& view)
{
    QMenu bar(&view);
    if (!orvia::views::menus::LoadMenu(orvia::views::menus::kBackgroundMenu, bar))
        return;
    QMenu* menu = orvia::views::menus::FirstSubmenu(bar);
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(view.HandlesCommand(action->data().toUInt()));
    }
    const QAction* chosen = menu->exec(QCursor::pos());
    if (chosen)
        view.OnCommand(chosen->data().toUInt());
}
