#pragma once

// COwnPlayContext: the render context an output without one of the
// program's contexts (a device-library output, an effects board) draws its
// play in. Made on the first play at the picture's size (again when the
// size changed), sharing with the program's root context, current on the
// thread that plays while the play runs and let go at its end. A play that
// brought a context of its own (a thread with a context current) keeps it.
// One thread at a time uses it: the play thread, or a stereo right eye's
// receiver thread.

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class EglContext;

class COwnPlayContext
{
public:
    // `kind` names the context and the log lines ("effects board", say).
    explicit COwnPlayContext(std::string kind);
    ~COwnPlayContext();
    COwnPlayContext(const COwnPlayContext&) = delete;
    COwnPlayContext& operator=(const COwnPlayContext&) = delete;

    // Makes the context current on the calling thread with the viewport
    // over the picture, unless the thread has a context current already.
    // True when this call made it current. Output `number` is for the log.
    bool Begin(int32_t number, int32_t width, int32_t height);
    // The context is no longer current, when it is current here.
    void End();
    // Whether the context is the calling thread's current one.
    bool IsCurrent() const;

private:
    const std::string m_kind;
    std::unique_ptr<EglContext> m_context;
};

} // namespace orvia
