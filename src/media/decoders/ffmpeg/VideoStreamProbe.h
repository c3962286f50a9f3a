#pragma once

// How many picture streams a media file holds, as FFmpeg's demuxer finds
// them: an import that must show a picture asks before it places a clip
// that holds only sound.

#include <QString>

#include <cstdint>

namespace orvia {

// The file's video streams (cover pictures attached to a sound file do not
// count); -1 when the file cannot be opened or holds no media FFmpeg knows.
int32_t CountVideoStreams(const QString& path);

} // namespace orvia
