#pragma once

// The Qt key of a virtual key that a remote keyboard or a script sends to
// the canvas view: digits and letters keep their codes; the editing keys
// (Backspace, Tab, Enter, Escape, Space, Page Up and Down, End, Home, the
// arrows, Insert, Delete) by code; Qt::Key_unknown for any other.

#include <Qt>

#include <cstdint>

namespace orvia::views {

Qt::Key QtKeyOfVirtualKey(int32_t key);

} // namespace orvia::views
