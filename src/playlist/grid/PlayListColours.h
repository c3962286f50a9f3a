#pragma once

// The fixed colours the playlist grid, its headers and markers draw with.

#include <QColor>

namespace orvia::playlist::colours {

inline const QColor kButtonFace{212, 208, 200};
inline const QColor kButtonShadow{128, 128, 128};
inline const QColor kButtonHighlight{255, 255, 255};
inline const QColor kWindowFrame{0, 0, 0};
inline const QColor kText{0, 0, 0};
inline const QColor kCursor{255, 255, 0};
inline const QColor kDisabledBack{100, 100, 100};
inline const QColor kDisabledText{200, 200, 200};
inline const QColor kSelectedBack{0, 0, 0};
inline const QColor kSelectedText{255, 255, 255};
inline const QColor kCellBack{255, 255, 255};
// The markers: the cue line, and the line on air.
inline const QColor kCueMarker{0, 160, 0};
inline const QColor kAirMarker{192, 0, 0};

} // namespace orvia::playlist::colours
