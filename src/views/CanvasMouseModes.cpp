#include "views/CanvasMouseModes.h"

#include <array>

namespace orvia::views {

namespace {

struct HandleMode
{
    int32_t handleId;
    int32_t mode;
};

// Handles in the same place around a frame size the same way: the text
// window's (300 to 307), then the template's or group's (400 to 407), each
// clockwise in two rounds of four, then the move handles.
constexpr std::array<HandleMode, 18> kHandleModes{{
    {300, kModeSizeRising},  {301, kModeSizeUpDown}, {302, kModeSizeFalling}, {303, kModeSizeAcross},
    {304, kModeSizeRising},  {305, kModeSizeUpDown}, {306, kModeSizeFalling}, {307, kModeSizeAcross},
    {400, kModeSizeRising},  {401, kModeSizeUpDown}, {402, kModeSizeFalling}, {403, kModeSizeAcross},
    {404, kModeSizeRising},  {405, kModeSizeUpDown}, {406, kModeSizeFalling}, {407, kModeSizeAcross},
    {308, kModeMoveHandle},  {500, kModeMoveHandle},
}};

// By mode: the arrow for moving; the rotate, scale and centre pointers; the
// four sizing arrows; the four-way move arrow; the colour picker.
constexpr std::array<Qt::CursorShape, 10> kModeCursors{{
    Qt::ArrowCursor, Qt::OpenHandCursor, Qt::UpArrowCursor, Qt::PointingHandCursor, Qt::SizeFDiagCursor,
    Qt::SizeBDiagCursor, Qt::SizeHorCursor, Qt::SizeVerCursor, Qt::SizeAllCursor, Qt::CrossCursor,
}};

} // namespace

int32_t MouseModeOfHandle(int32_t handleId, int32_t tool)
{
    for (const HandleMode& entry : kHandleModes) {
        if (entry.handleId == handleId)
            return entry.mode;
    }
    return tool;
}

bool IsResizeMode(int32_t mode)
{
    return mode >= kModeSizeFalling && mode <= kModeSizeUpDown;
}

Qt::CursorShape CursorOfMouseMode(int32_t mode)
{
    if (mode < 0 || mode >= static_cast<int32_t>(kModeCursors.size()))
        return Qt::ArrowCursor;
    return kModeCursors[static_cast<size_t>(mode)];
}

} // namespace orvia::views
