#pragma once

// ITimelineControlHost: what the ITV event and SD mix objects ask of the
// main frame and its active canvas view: whether the view's frame buffer
// plays, the frame rate of the video standard, the scene the view shows, and
// the view's two display options that an SD mix keeps with its mix. The
// application installs it as a service; without one the output counts as not
// playing at 29.97 frames per second, the object's own scene stands for the
// shown scene and the display options are left alone.

class CSceneGraph;

namespace orvia {

class ITimelineControlHost
{
public:
    static constexpr double kDefaultFramesPerSecond = 29.97;

    virtual ~ITimelineControlHost() = default;
    // The active canvas view's current frame buffer plays.
    virtual bool IsFrameBufferPlaying() const = 0;
    // Frames per second of the current video standard.
    virtual double GetFramesPerSecond() const = 0;
    // The scene the active canvas view shows, or null.
    virtual CSceneGraph* GetShownScene() const = 0;
    // The canvas view's two display options that an SD mix carries.
    virtual void SetMixDisplayOptions(bool first, bool second) = 0;
};

} // namespace orvia
