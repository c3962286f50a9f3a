#pragma once

// CRowMarkers: the editing decorations of one row of a text window: a dotted
// line just below the row and the indent triangles at its ends that the
// operator drags.
//
// Geometry, in the coordinates of the row's rectangle (the engine window's
// client pixels, y down). Sizes are view pixels, so they are multiplied by the
// window's inverse view scales to look the same at every zoom:
//   - the dotted line (stipple factor 1, pattern 0x4444) runs from 11 pixels
//     inside the row's left end to 11 pixels inside its right end, one pixel
//     below the row;
//   - a triangle is 10 pixels wide and 10 high, centred on the row's top, its
//     base on the row's end and its point inward;
//   - the left triangle shows when the row has a start indent or the window
//     uses the scene camera; the right one when the row has an end indent and
//     the window does not use the scene camera, or, with the scene camera,
//     while it lies inside the window;
//   - the mouse is over a triangle inside its test rectangle: the triangle's
//     width and 5 pixels above and below the row's top.
// Markers are green; a triangle under the mouse is magenta (the left one only
// while the view's marker highlight is on). Triangles are filled on both faces.

#include "text/engine2d/EngineTypes.h"

#include <cstdint>

class CGL;
class CMyElementRow;

class CRowMarkers
{
public:
    static constexpr int32_t kLineInset = 11;
    static constexpr int32_t kTriangleWidth = 10;
    static constexpr int32_t kTriangleHalfHeight = 5;
    static constexpr uint16_t kStipplePattern = 0x4444;

    // Which triangle the mouse is over.
    enum Hit : int32_t { kHitNone = 0, kHitLeft = 1, kHitRight = 2 };

    struct Settings
    {
        bool useSceneCamera = false;
        bool highlightLeft = false;      // the view's marker-highlight flag
        double inverseScaleX = 1.0;      // client pixels per view pixel
        double inverseScaleY = 1.0;
        orvia::engine2d::Rect32 window;  // the window's client rectangle
    };

    // A triangle's mouse test rectangle at the left or right end of the row.
    static orvia::engine2d::Rect32 TriangleRect(const orvia::engine2d::Rect32& row, bool left, const Settings& s);
    // Which triangles the row shows.
    static bool ShowsLeft(const CMyElementRow& row, const Settings& s);
    static bool ShowsRight(const CMyElementRow& row, const orvia::engine2d::Rect32& rect, const Settings& s);
    // The triangle under the mouse among those shown.
    static Hit HitTest(const CMyElementRow& row, const orvia::engine2d::Rect32& rect, orvia::engine2d::Point32 mouse,
                       const Settings& s);

    // Draws the markers of the row; returns the triangle under the mouse.
    static Hit Draw(const CMyElementRow& row, const orvia::engine2d::Rect32& rect, orvia::engine2d::Point32 mouse,
                    const Settings& s, CGL& gl);

private:
    static void DrawTriangle(const orvia::engine2d::Rect32& box, bool left, bool highlighted, CGL& gl);
};
