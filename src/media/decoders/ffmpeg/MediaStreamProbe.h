#pragma once

// MediaFileHasVideo: whether a local media file holds a video stream
// (FFmpeg's stream probe; a cover picture attached to a sound file does not
// count). False when the file cannot be opened as media.

#include <QString>

namespace orvia {

bool MediaFileHasVideo(const QString& path);

} // namespace orvia
