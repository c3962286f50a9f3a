// CMainFrame: small commands of the main menu and keys: the canvas view
// activated from anywhere (F6) and the legacy rows' all-caps override.

#include "mainframe/MainFrame.h"

#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/FrameWindow.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "text/engine2d/templates/LegacyRowBased.h"

namespace orvia {

namespace {

constexpr uint32_t kAllCapsStatusColour = 0x00C000; // green, 0x00BBGGRR

} // namespace

void CMainFrame::OnActivateCanvas()
{
    ICanvasView* view = Service<ICanvasView>();
    if (!view)
        return;
    view->ActivateFrame();
    view->TakeFocus();
    RecordMacroLine(QStringLiteral("Orvia.ActivateFrame \"Canvas\"\r\n"));
}

void CMainFrame::OnAllCapsOverride()
{
    const bool on = !CLegacyRowBased::M_bAllCapsOverride.load();
    CLegacyRowBased::M_bAllCapsOverride.store(on);
    if (IFrameWindow* window = Service<IFrameWindow>()) {
        window->SetStatusText(on ? QStringLiteral("AllCaps Override Enabled") : QStringLiteral("AllCaps Override Disabled"),
                              kAllCapsStatusColour);
    }
}

} // namespace orvia
