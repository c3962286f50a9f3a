#pragma once

// The images of the main frame's tool-bar buttons. Each button's image is
// drawn here at the size of its bar's images (the standard bar 20 x 16, the
// tools 26 x 16, the frame-buffer bar 39 x 16, the transform bar 16 x 16, the
// alignment bar 17 x 15, the HTML bar 16 x 16): a framed tile with the
// button's short name, coloured by the group of commands it belongs to, so
// that the same command always shows the same picture. The button's full
// name stays its tool tip. User-interface thread only (QPixmap).

#include <QIcon>
#include <QSize>
#include <QString>

#include <cstdint>

namespace orvia::ui {

// The image size of a bar's buttons (16 x 16 for a bar not listed).
QSize ToolBarImageSize(uint32_t barId);
// The short name a button's image shows: its text's initials, or the first
// letters of a one-word text, at most three characters ("3D Object" gives
// "3DO", "Type On" "TO", "Erase" "Er").
QString ToolBarImageLabel(const QString& text);
// The button's image.
QIcon ToolBarImage(uint32_t command, const QString& text, const QSize& size);
// The second image of a button with two (the global keyframe toggle shows
// it while global keyframes are on): the tile's colours turned round.
QIcon ToolBarImageOn(uint32_t command, const QString& text, const QSize& size);

} // namespace orvia::ui
