#pragma once

// IPlayListExecutorHost: what the playlist executor thread asks of the
// program beyond its window messages: the outputs a take goes to, the take
// itself (through the frame buffer's playlist take) and the completion of
// the scene taken, the canvas's current clip for the
// cue-clip pass, the board panel's squeezeback tool, and message boxes.
// Every member may be called on the executor's thread.
//
// PlayListTakeScene: the scene a take watches: its name for the log, and
// whether its take has completed (a scene that has gone counts as done).

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvia {
struct PlaylistLineRequest;
}

namespace orvia::playlist {

struct PlayListTakeScene
{
    QString name;
    std::function<bool()> completed;
};

struct PlayListClip
{
    bool exists = false;
    std::string name;
    bool loop = false;
};

class IPlayListExecutorHost
{
public:
    virtual ~IPlayListExecutorHost() = default;
    // False when no frame buffer has the number (0: the current one);
    // otherwise *scene is the scene it shows, none without one.
    virtual bool FindTake(int32_t number, std::optional<PlayListTakeScene>* scene) = 0;
    // Takes the line on the frame buffer with the number (0: the current
    // one); true when the main frame accepted the take. An asynchronous
    // take returns once the main frame has taken it or the run is stopped.
    virtual bool TakeLine(int32_t number, bool synchronous, PlaylistLineRequest& line) = 0;
    virtual PlayListClip CurrentClip() = 0;
    // Clips are cued, not played, and the current buffer stands at frame
    // 0; false without a current buffer.
    virtual bool CueClipOnCurrentBuffer() = 0;
    virtual void EraseCurrentOutput() = 0;
    virtual bool HasSqueezeback() = 0;
    virtual void ShowMessage(const QString& text) = 0;
};

} // namespace orvia::playlist
