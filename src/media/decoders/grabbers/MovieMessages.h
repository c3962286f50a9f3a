#pragma once

// The process-wide switch that keeps the movie code's message boxes from
// showing (bulk loaders such as the animation export set it, and so does a
// load asked to be quiet). A scope holds it for its life and gives it back
// as it found it: nested holders and a holder of another subsystem are never
// cleared by an inner one.

#include <QString>

#include <atomic>
#include <cstdint>

namespace orvia {

class MovieMessageSuppression
{
public:
    MovieMessageSuppression();
    ~MovieMessageSuppression();
    MovieMessageSuppression(const MovieMessageSuppression&) = delete;
    MovieMessageSuppression& operator=(const MovieMessageSuppression&) = delete;

    static bool IsActive();

private:
    static std::atomic<int32_t> s_holders;
};

// Shows a movie message unless movie messages are suppressed, in which case
// it only goes to the log (level 7 on `channel`). True when it was shown.
bool ShowMovieMessage(const QString& text, const char* channel);

} // namespace orvia
