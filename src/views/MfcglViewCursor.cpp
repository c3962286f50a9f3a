// The canvas view's 3D cursor: a window point of the canvas with a window
// depth and the scene point it stands for. A press and a release place it
// at the mouse; the status bar's position text shows where it is and which
// object is selected.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "platform/log/Logger.h"
#include "views/ports/CanvasEventClients.h"
#include "views/ports/PositionStatus.h"
#include "views/ports/TextEditPropertyPage.h"
#include "views/ports/TextEntryFrame.h"

namespace {

// The readout while the mouse is off the canvas.
const QString kNoPosition = QStringLiteral("X:  Y:  Z:  ");

// WM_KEYDOWN with the Insert key, as the text edit page's field takes it.
constexpr uint32_t kOverwriteKeyMessage = 0x0100;
constexpr uintptr_t kOverwriteInsertKey = 0x2D;
constexpr intptr_t kOverwriteKeyData = 0x100;

} // namespace

bool CMfcglView::Data::SyncCursor(bool toScene)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    if (!buffer || !owner.EnsureContextCurrent())
        return false;
    CGL* gl = GL(ContextTypeCurrent);
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const double height = CanvasSizeOf(*buffer).height();
    if (!gl)
        return false;
    orvia::views::Cursor3D& cursor = mouse.cursor;
    if (!cursor.hasDepth) {
        // The cursor stands at the depth new objects are placed at.
        const double placement[3] = {0.0, 0.0, kInsertDepth};
        double window[3] = {0.0, 0.0, 0.0};
        if (!angle.Project(*gl, placement, window))
            return false;
        cursor.window[2] = window[2];
        cursor.hasDepth = true;
    }
    if (toScene && !cursor.placed) {
        // Before the first press or placement the window point means
        // nothing yet: the cursor stays at its scene point (the insert
        // point on a fresh canvas) and the window point follows it.
        toScene = false;
    }
    if (toScene) {
        // GL counts window y up from the bottom.
        const double window[3] = {cursor.window[0], height - cursor.window[1] - 1.0, cursor.window[2]};
        double scene[3] = {0.0, 0.0, 0.0};
        if (!angle.Unproject(*gl, window, scene))
            return false;
        cursor.scene = {scene[0], scene[1], scene[2]};
        UpdatePositionText();
        return true;
    }
    const double scene[3] = {cursor.scene[0], cursor.scene[1], cursor.scene[2]};
    double window[3] = {0.0, 0.0, 0.0};
    if (!angle.Project(*gl, scene, window))
        return false;
    cursor.window = {window[0], height - window[1] - 1.0, window[2]};
    return true;
}

// Places the cursor at a canvas point (nothing while the buffer plays);
// off the canvas the position text shows no position.
void CMfcglView::SetCursorFromPoint(const QPoint& point)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || m_state->IsFrameBufferBusy())
        return;
    const QSize canvas = m_state->CanvasSizeOf(*buffer);
    if (point.x() < 0 || point.y() < 0 || point.x() >= canvas.width() || point.y() >= canvas.height()) {
        ShowPositionText(kNoPosition);
        return;
    }
    orvia::views::Cursor3D& cursor = m_state->mouse.cursor;
    if (cursor.placed && cursor.window[0] == point.x() && cursor.window[1] == point.y())
        return;
    cursor.window[0] = point.x();
    cursor.window[1] = point.y();
    cursor.placed = true;
    m_state->SyncCursor(true);
}

// A new pointer shape goes to the plug-in servers that subscribed to the
// view's events, while both event settings are on; nothing is logged or
// fired without a subscriber.
void CMfcglView::Data::OnCursorShapeChanged(int32_t shape)
{
    if (shape == cursorShape)
        return;
    cursorShape = shape;
    const orvia::views::ICanvasEventClients* clients = orvia::Service<orvia::views::ICanvasEventClients>();
    if (!clients || !clients->CaretEventsOn())
        return;
    const std::vector<orvia::CDispatchObject*> sinks = clients->Sinks();
    if (sinks.empty())
        return;
    CLogger::Instance().Log(1, "PluginEvent", "Firing SetCursor to server (%d connections)",
                            static_cast<int32_t>(sinks.size()));
    CMfcglViewCommands::FireSetCursor(owner, shape);
}

bool CMfcglView::Data::TextWindowClaimsCursor(const QPoint& point)
{
    if (textEditLocked)
        return false;
    CWindow2D* window = SelectedTextWindowOf();
    if (!window || !window->LegacyWindow().OnSetCursor({point.x(), point.y()}))
        return false;
    owner.setCursor(Qt::IBeamCursor);
    return true;
}

void CMfcglView::Data::UpdatePositionText()
{
    if (redrawLock >= 1 || IsFrameBufferBusy())
        return;
    // While a text window is edited, the canvas pixel under the mouse.
    if (owner.GetActiveTextWindow(false)) {
        owner.ShowPositionText(QStringLiteral("X:%1  Y:%2 ")
                             .arg(static_cast<int32_t>(mouse.last.x()))
                             .arg(static_cast<int32_t>(mouse.last.y())));
        return;
    }
    CSceneGraph* scene = owner.GetCurrentScene();
    const CNode* selected = document && scene ? document->GetSelectedNode(scene) : nullptr;
    const QString name = selected ? QString::fromStdString(selected->GetName()) : QString();
    owner.ShowPositionText(QStringLiteral("X: %1  Y: %2 Obj: %3")
                         .arg(mouse.cursor.scene[0], -7, 'f', 3)
                         .arg(mouse.cursor.scene[1], -7, 'f', 3)
                         .arg(name));
}

// The position pane's text (MfcglViewCursor.cpp).
void CMfcglView::ShowPositionText(const QString& text)
{
    m_state->positionText = text;
    if (auto* status = orvia::Service<orvia::views::IPositionStatus>())
        status->ShowPositionText(text);
}

// The remote's go-to-frame: of the F, K, S and T requests (kinds 0 to 3)
// only S names a frame, by a code of the scene's frame lookup. The codes
// the lookup has no frame for (the remote's R and F letters, -2 and -5, and
// those below the last event) are refused, as are the other kinds and a
// view without a scene: -1; else the view goes to the frame: 0.
intptr_t CMfcglViewCommands::OnRemoteGotoFrame(CMfcglView& view, int32_t kind, int32_t code)
{
    constexpr int32_t kFrameCodeKind = 2;
    constexpr intptr_t kRefused = -1;
    if (kind != kFrameCodeKind || !view.GoToMark(code))
        return kRefused;
    const orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    CLogger::Instance().Log(1, "Automation", "FB%d Remote go to frame %d (code %d)", buffer ? buffer->GetNumber() : 0,
                            view.GetCurrentFrame(), code);
    return 0;
}

// The text edit page's typing mode follows the main window's
// insert/overwrite setting (its Insert key and overstrike pane); without
// the main window the view types in insert mode. The page is told only
// while it edits a template, so that overwriteMode stays the mode its field
// has. Returns the program's mode.
bool CMfcglView::Data::SyncOverwriteMode()
{
    const orvia::views::ITextEntryFrame* frame = orvia::Service<orvia::views::ITextEntryFrame>();
    const bool overwrite = frame && !frame->IsInsertMode();
    if (overwrite != overwriteMode)
        SetOverwriteMode(overwrite);
    return overwrite;
}

// The page's field flips its own mode on the Insert key.
void CMfcglView::Data::SetOverwriteMode(bool on)
{
    orvia::views::ITextEditPropertyPage* page = orvia::Service<orvia::views::ITextEditPropertyPage>();
    if (!page || !owner.GetActiveTemplate())
        return;
    overwriteMode = on;
    owner.ShowPropertyPage();
    page->ForwardKey(kOverwriteKeyMessage, kOverwriteInsertKey, kOverwriteKeyData);
}
