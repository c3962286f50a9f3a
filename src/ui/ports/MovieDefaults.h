#pragma once

// IMovieDefaults: the movie subsystem's defaults as the "Animation Settings"
// preference page shows and sets them: how many frames a movie preloads (0
// to 127) and whether it preloads in a thread (0) or in the media service's
// process (1), and whether that service runs (the page offers the two only
// then).
//
// A service of the movie subsystem, installed by the program: without it the
// page shows the two disabled, at 0 frames and "Thread", and sets nothing.
// User-interface thread only.
//
// Implemented by: the movie subsystem (orvia::CMovieServices of src/app/)

#include <cstdint>

namespace orvia::ui {

class IMovieDefaults
{
public:
    static constexpr int32_t kThreadPreload = 0;
    static constexpr int32_t kProcessPreload = 1;
    static constexpr int32_t kMostPreloadFrames = 127;

    virtual ~IMovieDefaults() = default;

    virtual bool IsMediaServiceRunning() const = 0;
    virtual int32_t GetDefaultPreloadFrames() const = 0;
    virtual void SetDefaultPreloadFrames(int32_t frames) = 0;
    virtual int32_t GetDefaultPreloadMode() const = 0;
    virtual void SetDefaultPreloadMode(int32_t mode) = 0;
};

} // namespace orvia::ui
