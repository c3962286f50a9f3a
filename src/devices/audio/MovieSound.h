#pragma once

// The sound of a movie file (".avi") as the audio device plays it: the
// first audio stream decoded whole through the movie decoder (FFmpeg, local
// files only) into 48000 Hz signed 16-bit interleaved samples.

#include <string>

namespace orvia {
struct WaveSound;
}

namespace orvia::devices {

// Whether the audio device plays the file as a movie's sound (by its
// extension, as the system's sound devices choose).
bool IsMovieSoundFile(const std::string& path);
// False with the reason when the file has no sound that decodes.
bool LoadMovieSound(const std::string& path, WaveSound* sound, std::string* error);

} // namespace orvia::devices
