// CMfcglView's small state: the flags, counters, sizes and links the view
// keeps between its paints, presses and commands, read and set by the main
// frame, the frame buffers and the view's own files.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "output/compositor/FrameBufferObject.h"
#include "document/undo/UndoEvent.h"
#include "views/AxisLabelFont.h"
#include "views/ports/CanvasFrame.h"

#include <QScrollBar>

CMfcglView::Data::Data(CMfcglView& view, CTimelineDoc* viewDocument) : owner(view), document(viewDocument)
{
}

CMfcglView::Data::~Data() = default;

CTimelineDoc* CMfcglView::GetDocument() const
{
    return m_state->document;
}

// The two display options an SD mix carries with its mix, set while it
// loads or plays a field.
void CMfcglView::SetMixDisplayOptions(bool first, bool second)
{
    m_state->mixDisplayOptions = {first, second};
}

std::pair<bool, bool> CMfcglView::GetMixDisplayOptions() const
{
    return m_state->mixDisplayOptions;
}

bool CMfcglView::GetPlayState() const
{
    return m_state->playState;
}

void CMfcglView::SetTextEditLocked(bool locked)
{
    m_state->textEditLocked = locked;
}

bool CMfcglViewCommands::IsTextEditLocked(const CMfcglView& view)
{
    return view.m_state->textEditLocked;
}

double CMfcglView::GetFrameRate() const
{
    return m_state->frameRate;
}

bool CMfcglView::IsDrawn() const
{
    return m_state->drawn;
}

int32_t CMfcglView::GetRenderCount() const
{
    return m_state->renderCount;
}

int32_t CMfcglView::GetRedrawLockCount() const
{
    return m_state->redrawLock;
}

// How often the view was invalidated as a whole (the last unlock, LIVE
// changes, document notifications).
int32_t CMfcglView::GetInvalidateCount() const
{
    return m_state->invalidateCount.load();
}

const std::array<double, 3>& CMfcglView::GetInsertPoint() const
{
    return m_state->insertPoint;
}

// In LIVE mode the canvas edits the scene on output: every draw of the
// canvas renders its message to the current frame buffer's output too.
bool CMfcglView::IsLiveRendering() const
{
    return m_state->liveRendering;
}

// The mode alone, nothing shown (a transfer switches it off and on).
void CMfcglView::SetLiveRendering(bool on)
{
    m_state->liveRendering = on;
}

// The rate the view's time runs at.
void CMfcglView::SetViewFrameRate(double framesPerSecond)
{
    m_state->frameRate = framesPerSecond;
}

// The hold flag and the pending-frame-buffer marker the frame-buffer
// manager keeps on the view around a selection.
bool CMfcglView::GetHoldFlag() const
{
    return m_state->holdFlag;
}

void CMfcglView::SetHoldFlag(bool on)
{
    m_state->holdFlag = on;
}

void CMfcglView::SetPendingFrameBuffer(bool flag, int32_t number)
{
    m_state->pendingFrameBufferFlag = flag;
    m_state->pendingFrameBuffer = number;
}

// How often the LIVE step put a frame on the output.
int32_t CMfcglView::GetLiveOutputCount() const
{
    return m_state->liveOutputCount;
}

orvia::CFrameBufferObject* CMfcglView::GetCanvasFBO() const
{
    return m_state->canvasFBO.get();
}

uint32_t CMfcglView::GetCanvasFBOFlags() const
{
    return m_state->canvasFBOFlags;
}

// How many canvas objects the view has built.
int32_t CMfcglView::GetCanvasFBOBuildCount() const
{
    return m_state->canvasFBOBuilds;
}

orvia::CFrameBufferObject* CMfcglView::GetScratchFBO() const
{
    return m_state->scratchFBO.get();
}

uint32_t CMfcglView::GetScratchFBOFlags() const
{
    return m_state->scratchFBOFlags;
}

int32_t CMfcglView::GetScratchFBOBuildCount() const
{
    return m_state->scratchFBOBuilds;
}

int32_t CMfcglView::GetTextRegionCount() const
{
    return m_state->textRegions;
}

void CMfcglView::SetStatusOutput(bool on)
{
    m_state->statusOutput = on;
}

int32_t CMfcglView::GetPostedStatusCount() const
{
    return m_state->postedStatus;
}

void CMfcglView::ReleaseScratchBuffer()
{
    m_state->scratchWords.reset();
}

int32_t CMfcglView::GetTransportState() const
{
    return m_state->transportState;
}

// The frame window around the view (null: none); not owned.
void CMfcglView::SetCanvasFrame(orvia::views::ICanvasFrame* frame)
{
    m_state->canvasFrame = frame;
    if (!frame) {
        // The bars come back to the view before the frame that laid them
        // out deletes its widgets.
        for (QScrollBar* bar : {m_state->canvasScrollAcross, m_state->canvasScrollUp}) {
            if (bar) {
                bar->hide();
                bar->setParent(this);
            }
        }
        return;
    }
    const std::array<QScrollBar*, 2> bars = CMfcglViewCommands::CanvasScrollBars(*this);
    frame->PlaceCanvasScrollBars(bars[0], bars[1]);
    CMfcglViewCommands::RefreshResetViewButton(*this);
}

orvia::views::ICanvasFrame* CMfcglView::GetCanvasFrame() const
{
    return m_state->canvasFrame;
}

QWidget* CMfcglView::GetClockTimerDlg() const
{
    return m_state->clockTimerDlg;
}

void CMfcglView::SetTemplateOverride(C3DTemplate* active)
{
    m_state->templateOverride = active;
}

// The message number the last key reached the view by.
uint32_t CMfcglView::GetLastKeyMessage() const
{
    return m_state->lastKeyMessage;
}

const orvia::views::CanvasTextEntryState& CMfcglView::TextEntry() const
{
    return m_state->textEntry;
}

int32_t CMfcglView::GetTransformTool() const
{
    return m_state->transformTool;
}

// What a left-button drag does now (the chosen tool unless the hover
// changed it; see CanvasMouseModes.h).
int32_t CMfcglView::GetMouseMode() const
{
    return m_state->mouse.mode;
}

int32_t CMfcglView::GetCoordinateSpace() const
{
    return m_state->coordinateSpace;
}

// The canvas rectangle inside the view (its size is the view size).
QRect CMfcglView::GetCanvasRect() const
{
    return m_state->canvasRect;
}

// Colour of the canvas behind the scene (0xRRGGBB) while the view's own
// background is not shown.
void CMfcglView::SetCanvasColor(uint32_t rgb)
{
    m_state->canvasColor = rgb;
}

// The view's own background (colour, checkerboard, shown), read from
// the preferences with the canvas settings (MfcglViewBackground.cpp).
orvia::CCanvasBackgroundSettings& CMfcglView::ViewBackground()
{
    return m_state->viewBackground;
}

// The keyboard's translation mode: 0 off, 1 typed keys map to the
// legacy character set, 2 for the next character only.
int32_t CMfcglView::GetTranslateMode() const
{
    return m_state->translateMode;
}

void CMfcglView::SetTranslateMode(int32_t mode)
{
    m_state->translateMode = mode;
}

// The canvas format of basic mode (restored when advanced mode ends)
// and the client area the view asks of its frame; empty until a client
// sets them.
QSize CMfcglView::GetBasicModeCanvasSize() const
{
    return m_state->basicModeCanvas;
}

void CMfcglView::SetBasicModeCanvasSize(const QSize& size)
{
    m_state->basicModeCanvas = size;
}

QSize CMfcglView::GetBasicModeClientSize() const
{
    return m_state->basicModeClient;
}

// The client size a controlling client gave, else the widget's own hint.
QSize CMfcglView::sizeHint() const
{
    return GetBasicModeClientSize().isEmpty() ? CFBView::sizeHint() : GetBasicModeClientSize();
}

void CMfcglView::SetBasicModeClientSize(const QSize& size)
{
    m_state->basicModeClient = size;
}

uint32_t CMfcglView::GetLastCommand() const
{
    return m_state->lastCommand;
}

int32_t CMfcglView::GetCommandCount() const
{
    return m_state->commandCount;
}

int32_t CMfcglView::GetHorizontalGrid() const
{
    return m_state->gridHorizontal;
}

int32_t CMfcglView::GetVerticalGrid() const
{
    return m_state->gridVertical;
}

bool CMfcglView::IsSelectionFrameShown() const
{
    return m_state->selectionFrameShown;
}

int32_t CMfcglView::GetHandleMode() const
{
    return m_state->handleMode;
}

bool CMfcglView::IsEdited() const
{
    return m_state->edited;
}

// Frames shown by canvas playbacks, and the last message a playback posted.
int32_t CMfcglView::GetPlayedFrameCount() const
{
    return m_state->playedFrames.load();
}

uint32_t CMfcglView::GetLastPlayMessage() const
{
    return m_state->lastPlayMessage;
}

// "Playing Event": clear while a canvas playback started by the view
// runs, set again when its end reaches the view (any thread may wait).
orvia::ThreadEvent& CMfcglView::GetPlayingEvent()
{
    return m_state->playingEvent;
}

// The next Play counts as played with Ctrl held.
void CMfcglView::SetForcedOutputPlay(bool on)
{
    m_state->forcedOutputPlay = on ? 1u : 0u;
}

int32_t CMfcglView::GetOutputPlayCount() const
{
    return m_state->outputPlays;
}

int32_t CMfcglView::GetCaptureId() const
{
    return m_state->captureId.load();
}

// The objects' outlines: the view's switch (off until the operator
// turns it on), and a suppression while the view draws for itself.
bool CMfcglView::AreOutlinesShown() const
{
    return m_state->showOutlines.load();
}

void CMfcglView::SetOutlinesShown(bool on)
{
    m_state->showOutlines.store(on);
}

bool CMfcglView::IsOutlineSuppressed() const
{
    return m_state->suppressOutlines.load();
}

int32_t CMfcglView::GetMotionPathsDrawn() const
{
    return m_state->motionPathsDrawn.load();
}

orvia::engine2d::Point32 CMfcglView::GetLastMousePoint() const
{
    return m_state->lastMouse;
}

uint32_t CMfcglView::GetMouseButtonFlags() const
{
    return m_state->mouseButtons;
}

const orvia::views::CPickHitBuffer* CMfcglView::GetHitBuffer() const
{
    return m_state->hitBuffer.get();
}

// The grid snap's carried remainders (x, y pixels).
QPoint CMfcglView::GetSnapRemainders() const
{
    return {m_state->mouse.snapRemainderX, m_state->mouse.snapRemainderY};
}

void CMfcglView::SetPickedAxis(int32_t axis)
{
    m_state->mouse.pickedAxis = axis;
}

bool CMfcglView::IsMarqueeActive() const
{
    return m_state->mouse.marquee;
}

const orvia::views::Cursor3D& CMfcglView::GetCursor() const
{
    return m_state->mouse.cursor;
}

const QString& CMfcglView::GetPositionText() const
{
    return m_state->positionText;
}

int32_t CMfcglView::GetTextFramesDrawn() const
{
    return m_state->textFramesDrawn;
}

// Where the view's private messages are sent (the user-interface thread's receiver).
orvia::ReceiverRef CMfcglView::GetMessageReceiver() const
{
    return m_state->receiver.Ref();
}
