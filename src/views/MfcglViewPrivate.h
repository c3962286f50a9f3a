#pragma once

// CMfcglView::Data: the canvas view's state, reached through the view's one
// pointer (m_state), made with the view and kept for its whole life. Only the
// files of src/views/ include it.
//
// Fields go in reverse order of declaration after the view's destructor has
// left the document, the time views and the frame buffers: the message
// receiver is last, so that it goes first and no message reaches a view half
// gone.

#include "views/MfcglView.h"

#include "gl/SavedContextStack.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/threads/ThreadEvent.h"
#include "views/CanvasBackgroundSettings.h"
#include "views/CanvasMouseState.h"
#include "views/CanvasTextEntryState.h"
#include "views/PickHitBuffer.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CBackground;
class QTimer;

struct CMfcglView::Data
{
    Data(CMfcglView& view, CTimelineDoc* viewDocument);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    CMfcglView& owner;
    CTimelineDoc* document; // null once the view has left it (DetachDocument)
    std::unique_ptr<orvia::CFrameBufferObject> canvasFBO;
    uint32_t canvasFBOFlags = 0;
    int32_t canvasFBOBuilds = 0;
    std::unique_ptr<orvia::CFrameBufferObject> scratchFBO;
    // The axis labels' display lists, in the view's context.
    std::unique_ptr<orvia::views::CAxisLabelFont> axisLabels;
    // The current view angle's projection as shown, kept through a pick:
    // the axis handles keep their size on screen by it while the pick
    // matrix narrows the projection (column-major).
    std::array<float, 16> pickSizeMatrix{};
    uint32_t scratchFBOFlags = 0;
    int32_t scratchFBOBuilds = 0;
    mutable std::mutex frameLock; // guards lastFrame (the play thread presents, the view paints)
    mutable std::mutex backgroundLock; // guards canvasBackground, backgroundScene, canvasShare and safeAreaShare
    std::shared_ptr<CBackground> canvasBackground;
    const CSceneGraph* backgroundScene = nullptr;
    // Where the canvas shows in a frame of the buffer's raster, and its safe
    // area, as shares of that raster (left, top from the top, width,
    // height): on a wider output the canvas is centred, and its frame and
    // safe area go with it.
    QRectF canvasShare{0.0, 0.0, 1.0, 1.0};
    QRectF safeAreaShare{0.1, 0.1, 0.8, 0.8};
    QImage lastFrame;
    std::atomic<int32_t> playedFrames{0};
    // The context each thread other than the user-interface thread had when
    // a text window asked for the view's (ApplyViewAngle): given back at the
    // end of its scope.
    CSavedContextStack viewAngleContexts;
    std::atomic<int32_t> captureId{0};
    uint32_t lastPlayMessage = 0;
    std::vector<uint8_t> readBack; // the frame as read, bottom row first
    QImage spareFrame;             // the image the next frame is turned into (the presenting thread's)
    QRect canvasRect;
    std::map<CGDIScroll*, QScrollBar*> scrollBars;
    int32_t redrawLock = 0;
    int32_t transformTool = 0;
    int32_t coordinateSpace = 0;
    int32_t manipulatorOptions = 30;
    int32_t renderCount = 0;
    int32_t textFramesDrawn = 0;
    std::atomic<int32_t> invalidateCount{0};
    uint32_t canvasColor = 0x1A1A40;
    QSize basicModeCanvas;
    QSize basicModeClient;
    orvia::CCanvasBackgroundSettings viewBackground;
    int32_t translateMode = 0;
    uint32_t mouseButtons = 0;
    uint32_t lastCommand = 0;
    int32_t commandCount = 0;
    int32_t gridHorizontal = 0;
    int32_t gridVertical = 0;
    bool showTextFrames = true;
    std::array<QRect, 4> selectionFrames{};
    bool selectionFrameShown = false;
    int32_t handleMode = 9;
    bool edited = false;
    QPoint dragFrom;
    orvia::engine2d::Point32 lastMouse{};
    bool liveRendering = false;
    bool holdFlag = false;
    bool pendingFrameBufferFlag = false;
    int32_t pendingFrameBuffer = -1;
    int32_t liveOutputCount = 0;
    bool playState = false;
    bool textEditLocked = false;
    int32_t textRegions = 0;
    std::atomic<bool> overlayEnabled{true};
    bool drawn = true;
    bool joined = false;
    orvia::ThreadEvent playingEvent{orvia::ThreadEvent::ResetMode::Manual, true};
    QTimer* viewTimer = nullptr;
    bool inTimeViews = false;
    double frameRate = 30.0;
    std::pair<bool, bool> mixDisplayOptions{false, false};
    bool statusOutput = true;
    std::atomic<bool> showOutlines{false};
    std::atomic<bool> suppressOutlines{false};
    std::atomic<int32_t> motionPathsDrawn{0};
    int32_t postedStatus = 0;
    int32_t transportState = 0;
    uint32_t forcedOutputPlay = 0;
    int32_t outputPlays = 0;
    orvia::views::ICanvasFrame* canvasFrame = nullptr; // the frame's, not owned
    std::array<std::unique_ptr<CUndoEvent>, kPendingUndoSlots> pendingUndo;
    QWidget* clockTimerDlg = nullptr;       // the process's dialog (not owned)
    std::unique_ptr<std::vector<uint16_t>> scratchWords;
    C3DTemplate* templateOverride = nullptr; // set explicitly (not owned)
    std::array<double, 3> insertPoint{0.0, 0.0, kInsertDepth};
    // The camera changed: the 3D cursor's depth is reset before the next
    // placement (ResetCursorDepth).
    bool cursorResetPending = false;
    QRect caretRect;
    // For each ApplyViewAngle(true) not yet released: whether it pushed the
    // camera view's matrices.
    std::vector<bool> appliedViewAngles;
    // The mouse tools' state between press, drag and release, and the
    // selection hit buffer (made on first use).
    orvia::views::CanvasMouseState mouse;
    orvia::views::CanvasTextEntryState textEntry;
    uint32_t lastKeyMessage = 0;
    // The modifiers of the key being handled (kMouseShift, kMouseControl,
    // kMouseAlt) and whether AltGr is held with them.
    uint32_t keyModifiers = 0;
    bool altGr = false;
    // An arrow key's step is under way: it is already a grid step, the
    // drag's grid snap leaves it alone.
    bool keyStep = false;
    QString positionText; // as the status bar was last given it
    std::unique_ptr<orvia::views::CPickHitBuffer> hitBuffer;
    // Last: destroyed first, so that no message reaches a view half gone.
    orvia::MessageReceiver receiver{[this](uint32_t message, uintptr_t wParam, intptr_t lParam,
                                           std::unique_ptr<orvia::MessagePayload> payload) {
        return owner.OnPrivateMessage(message, wParam, lParam, payload.get());
    }};
};
