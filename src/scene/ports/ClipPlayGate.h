#pragma once

// IClipPlayGate: whether a clip record asked to play starts its clip.
// While a playlist reads a message with its clips to be cued only (its cue
// read), a clip asked to play does nothing and reports success; while the
// playlist cues the clip of the line it takes next (its clip play mode), a
// clip asked to play is only cued and reports success. Asked on the thread
// that plays the clip. Without the service every clip plays.
//
// Implemented by: the playlists (CPlayListClipGate)

namespace orvia {

enum class ClipPlayAnswer
{
    Play,
    Skip,
    CueOnly,
};

class IClipPlayGate
{
public:
    virtual ~IClipPlayGate() = default;
    virtual ClipPlayAnswer AnswerPlay() const = 0;
};

} // namespace orvia
