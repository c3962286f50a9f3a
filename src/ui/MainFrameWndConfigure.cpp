// The main frame window's Config menu as a controlling client runs it: the
// menu's items read back from the menu bar, and its commands run with
// their dialogs' results; and the font bar's font names.

#include "ui/MainFrameWnd.h"

#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "platform/dispatch/HResult.h"
#include "ui/FontDlgBar.h"
#include "ui/MainMenuBar.h"

#include <QAction>
#include <QMenu>

namespace {

// The results of a dialog run by a Config command.
constexpr int32_t kDialogOk = 0;
constexpr int32_t kDialogCancelled = 1;

} // namespace

QStringList CMainFrameWnd::FontBarNames() const
{
    const auto* fonts = dynamic_cast<const orvia::ui::CFontDlgBar*>(m_fontBar);
    return fonts ? fonts->FontNames() : QStringList();
}

bool CMainFrameWnd::ConfigMenuItems(std::vector<ConfigMenuItem>* items) const
{
    const QMenu* menu = m_menuBar ? m_menuBar->ConfigurationMenu() : nullptr;
    if (!menu)
        return false;
    items->clear();
    for (const QAction* action : menu->actions())
        items->push_back({action->isSeparator() ? QString() : action->text(),
                          action->isSeparator() ? 0u : action->data().toUInt()});
    return true;
}

int32_t CMainFrameWnd::RunConfigureCommand(uint32_t command)
{
    using namespace orvia::cmd;
    if (command != ID_MODIFY_PREFERENCES && command != ID_CONFIGURE_HARDWARE && command != ID_VL_CONFIGURATION &&
        command != ID_GLOBAL_GPIS && command != ID_DEFAULT_EFFECT_SETUP)
        return orvia::E_INVALIDARG;
    // The client's dialogs open over a window that stays in front.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown)
            show();
    }
    switch (command) {
    case ID_MODIFY_PREFERENCES: return m_frame.ModifyPreferences();
    case ID_CONFIGURE_HARDWARE: return m_frame.ConfigureHardware(0);
    case ID_VL_CONFIGURATION: return OnVLConfiguration() ? kDialogOk : kDialogCancelled;
    case ID_GLOBAL_GPIS: return RunGlobalGPIDialog();
    default: return ForwardToCanvasView(command) ? kDialogOk : orvia::E_POINTER;
    }
}
