#pragma once

// CanvasMouseState: what the canvas view keeps between a press, the drag
// steps and the release of the left button: the last mouse point in canvas
// pixels, the marquee (rubber band) a press on empty canvas starts, the
// grid snap's carried remainders, the axis a pick chose, and the node
// whose manipulator handle the press grabbed.

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>

class CNode;

namespace orvia::views {

// The 3D cursor: its window point (canvas pixels, y from the top) and
// window depth, and the scene point there.
struct Cursor3D
{
    std::array<double, 3> window{};
    std::array<double, 3> scene{};
    // The depth is taken from the placement depth on first use.
    bool hasDepth = false;
    bool placed = false;
};

struct CanvasMouseState
{
    // The last mouse point (canvas pixels, y from the top); the drag steps
    // are taken from it.
    QPointF last;
    // What a left-button drag does: the chosen tool, or the mode a handle
    // under the pointer chose (CanvasMouseModes.h).
    int32_t mode = 0;
    // The press point mapped into the current view angle.
    QPoint viewAnglePoint;
    // The mouse-key flags the last release had.
    uint32_t releaseFlags = 0;
    // Where the right button last went down (canvas pixels): the context
    // menu's commands act at that point.
    QPoint contextPoint;
    // The press grabbed a handle of the selection frame (0 to 7) and the
    // moves drag it.
    bool draggingFrameHandle = false;
    // A rubber band between the press point and the moving corner.
    bool marquee = false;
    QPoint marqueeStart;
    QPoint marqueeEnd;
    // Pixels of drag the grid snap has not spent yet, per axis.
    int32_t snapRemainderX = 0;
    int32_t snapRemainderY = 0;
    // The axis a pick limits a drag to (1 X, 2 Y, 3 Z; -1 none).
    int32_t pickedAxis = -1;
    // The depth a press in the top view (its y) or the left view (its x)
    // gives the cursor tools.
    double pickDepth = 0.0;
    // The node whose manipulator handle the press grabbed (not owned).
    CNode* newNode = nullptr;
    // The drag moves more than the selected node.
    bool multipleNodes = false;
    // The pointer is over a view-angle manipulator.
    bool overManipulator = false;
    // The centre of rotation's window point and depth of the last press
    // (canvas pixels, y from the top).
    double cursorDepth = 0.0;
    // The node later text-undo records use, kept on request (not owned).
    CNode* storedSelection = nullptr;
    Cursor3D cursor;
};

} // namespace orvia::views
