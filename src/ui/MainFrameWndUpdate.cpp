// The main frame's command states, brought up to date while the program is
// idle: the canvas view's commands are enabled only while a canvas view is
// open, the output buttons while it shows a frame buffer, the mode and tool
// buttons are checked by the frame's modes (and bring a newly opened view's
// tool in line), and the resolution command waits while the canvas plays.

#include "ui/MainFrameWnd.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "ui/CanvasCommandForwarding.h"
#include "ui/MainFrameIds.h"
#include "ui/ToolBarImages.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QToolBar>

#include <array>
#include <utility>

namespace {

// The canvas view's commands whose buttons follow the view: single ids and
// ranges (first, last).
constexpr std::array<std::pair<uint32_t, uint32_t>, 57> kViewCommands = {{
    {1238, 1239},   {2067, 2067},   {2330, 2529},   {32773, 32773}, {32847, 32850}, {32870, 32870},
    {32872, 32872}, {32877, 32877}, {32895, 32895}, {32896, 32896}, {32899, 32899}, {32900, 32900},
    {32945, 32945}, {32946, 32946}, {32947, 32947}, {32972, 32972}, {32973, 32973}, {32974, 32974},
    {32975, 32975}, {32980, 32980}, {33021, 33021}, {33128, 33128}, {33129, 33129}, {33147, 33147},
    {33160, 33160}, {33209, 33209}, {33210, 33210}, {33212, 33212}, {33230, 33230}, {33240, 33240},
    {33241, 33241}, {33248, 33248}, {33249, 33249}, {33269, 33269}, {33503, 33503}, {33514, 33514},
    {33515, 33515}, {33520, 33520}, {33521, 33521}, {33524, 33524}, {33529, 33529}, {34001, 34001},
    {34008, 34008}, {34009, 34009}, {40059, 40059}, {41014, 41014}, {41018, 41018}, {41066, 41066},
    // The mode, coordinate-space and resolution commands need a view as well.
    {32876, 32876}, {32948, 32948}, {41204, 41204}, {41206, 41207}, {32963, 32963},
    // The output buttons: edit and send the scene on output, swap, edit FB1 to FB4.
    {40052, 40058}, {1543, 1544}, {1659, 1659}, {3400, 3403},
}};

constexpr uint32_t kCmdCanvasResolution = 32963;
constexpr uint32_t kCmdEditFirstBuffer = 40055;
constexpr uint32_t kCmdEditLastBuffer = 40058;
bool IsLiveSwitch(uint32_t command)
{
    return command == orvia::ui::kCmdRenderSceneToOutput || command == orvia::ui::kCmdEditSceneOnOutput;
}

} // namespace

bool CMainFrameWnd::IsViewCommand(uint32_t command)
{
    for (const auto& [first, last] : kViewCommands) {
        if (command >= first && command <= last)
            return true;
    }
    return false;
}

bool CMainFrameWnd::IsCommandChecked(uint32_t command) const
{
    if (IsLiveSwitch(command))
        return m_canvasView && m_canvasView->IsLiveRendering() && IsCommandEnabled(command);
    // The bar checks: checked while their bar shows.
    if (command == orvia::ui::kBarStandard || command == orvia::ui::kBarHtml) {
        const QToolBar* bar = GetToolBar(command);
        return bar && !bar->isHidden();
    }
    return false;
}

bool CMainFrameWnd::IsCommandEnabled(uint32_t command) const
{
    if (command == orvia::ui::kCmdItvEventWindow)
        return HasHtmlBrowserFeature();
    // Global keyframes act on the canvas document.
    if (command == orvia::ui::kCmdGlobalKeyframes)
        return m_canvasView && m_canvasView->GetDocument();
    // The canvas document's update handlers (undo and redo with something
    // to take back, paste with something to paste, the outputs' commands).
    if (CTimelineDoc* document = m_canvasView ? m_canvasView->GetDocument() : nullptr) {
        orvia::cmd::CommandState state;
        if (document->OnUpdateCommand(command, state) && !state.enabled)
            return false;
    }
    if (!IsViewCommand(command))
        return true;
    if (!m_canvasView)
        return false;
    if (command == kCmdCanvasResolution)
        return !m_canvasView->IsFrameBufferPlaying();
    // The LIVE switch: the main frame refuses it while the current frame
    // buffer cannot take its canvas to an output or plays in the canvas.
    if (IsLiveSwitch(command))
        return m_frame.CanRenderToOutput();
    if (command >= kCmdEditFirstBuffer && command <= kCmdEditLastBuffer) {
        // An output to edit in the canvas: its buffer exists.
        const orvia::IFrameBufferManager* manager = m_canvasView->GetFrameBufferMgr();
        return manager && manager->GetFrameBuffer(static_cast<int32_t>(command - kCmdEditFirstBuffer) + 1);
    }
    return true;
}

void CMainFrameWnd::UpdateCommandStates()
{
    // A newly opened view takes the frame's tool; the frame takes the
    // view's coordinate space (the view's manipulators may have changed it).
    if (m_canvasView && m_canvasView->GetTransformTool() != m_currentTool)
        m_canvasView->SetTransformTool(m_currentTool);
    if (m_canvasView && m_canvasView->GetCoordinateSpace() != m_frame.GetCoordinateSpace())
        m_frame.SetCoordinateSpace(m_canvasView->GetCoordinateSpace());
    for (QToolBar* bar : m_toolBars) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->data().isValid())
                continue;
            const uint32_t command = action->data().toUInt();
            action->setEnabled(IsCommandEnabled(command));
            if (command >= orvia::ui::kCmdTranslate && command <= orvia::ui::kCmdTranslate + 3)
                action->setChecked(static_cast<int32_t>(command - orvia::ui::kCmdTranslate) == m_currentTool);
            else if (command == orvia::ui::kCmdCGMode && action->isCheckable())
                action->setChecked(m_cgMode != 0);
            else if (command == orvia::ui::kCmdObjectMode && action->isCheckable())
                action->setChecked(m_cgMode == 0);
            else if (IsLiveSwitch(command))
                SetOutputButtonState(*action, IsCommandChecked(command));
        }
    }
}

void CMainFrameWnd::SetOutputButtonState(QAction& button, bool on)
{
    // A LIVE button shows its "on" image while LIVE; the image is changed
    // only when it differs.
    button.setCheckable(true);
    button.setChecked(on);
    static const char* const kShowsOnImage = "showsOnImage";
    if (button.property(kShowsOnImage).toBool() == on)
        return;
    const auto* bar = qobject_cast<const QToolBar*>(button.parent());
    const QSize size = bar ? bar->iconSize() : orvia::ui::ToolBarImageSize(orvia::ui::kBarFrameBuffer);
    const uint32_t command = button.data().toUInt();
    button.setIcon(on ? orvia::ui::ToolBarImageOn(command, button.text(), size)
                      : orvia::ui::ToolBarImage(command, button.text(), size));
    button.setProperty(kShowsOnImage, on);
}

bool CMainFrameWnd::IsCommandRunnable(uint32_t command)
{
    UpdateGlobalKeyframes();
    UpdateCommandStates();
    bool hasButton = false;
    for (QToolBar* bar : m_toolBars) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->data().isValid() || action->data().toUInt() != command)
                continue;
            if (action->isEnabled())
                return true;
            hasButton = true;
        }
    }
    return !hasButton && IsCommandEnabled(command);
}
