#pragma once

// CanvasMouseModes: what a left-button drag on the canvas does (the mouse
// mode), which handle under the pointer chooses it, and the pointer shape
// each mode shows. The mode is the chosen tool unless the pointer rests on a
// handle of the edited object.

#include <QCursor>
#include <Qt>

#include <cstdint>

namespace orvia::views {

// The chosen tools' modes.
inline constexpr int32_t kModeMove = 0;
inline constexpr int32_t kModeRotate = 1;
inline constexpr int32_t kModeScale = 2;
inline constexpr int32_t kModeCentre = 3;
// Resizing by a corner or edge handle: both directions (the falling and the
// rising diagonal), across only, up and down only.
inline constexpr int32_t kModeSizeFalling = 4;
inline constexpr int32_t kModeSizeRising = 5;
inline constexpr int32_t kModeSizeAcross = 6;
inline constexpr int32_t kModeSizeUpDown = 7;
// Moving by a text window's move handle or a template's box.
inline constexpr int32_t kModeMoveHandle = 8;
// Picking a colour from the picture.
inline constexpr int32_t kModePickColour = 9;

// The mode a handle id gives: a text window's handles (300 to 308), a
// template's or an auto-spacing group's (400 to 408) and a template's box
// (500); any other id gives the chosen tool.
int32_t MouseModeOfHandle(int32_t handleId, int32_t tool);

// Whether a mode resizes by a handle (the drag sizes once, not per object).
bool IsResizeMode(int32_t mode);

// The pointer shape of a mode; the arrow for a mode outside 0 to 9. The
// rotate, scale and centre modes show pictures of their own
// (CursorForMouseMode): their shape is the bitmap's.
Qt::CursorShape CursorOfMouseMode(int32_t mode);

// The pointer of a mode: for rotating a circling arrow, for scaling a box
// with the arrow that pulls its corner, for the centre a cross in a ring
// (drawn once, black outlined in white so they show on any picture, the hot
// spot in the middle); the system's shapes for the others. User-interface
// thread only.
QCursor CursorForMouseMode(int32_t mode);

} // namespace orvia::views
