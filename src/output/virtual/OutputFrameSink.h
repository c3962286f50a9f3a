#pragma once

// IOutputFrameSink: where a window output's shown frames go besides the
// window: PNG stills (CStillWriter) or a movie file (CMovieWriter), asked for
// when there is no display to watch. A sink is one of the output's consumers
// (IOutputConsumer): the display thread hands each frame on as it shows it;
// a sink that fails stops taking frames and says why.

#include "output/OutputConsumer.h"

#include <QString>

namespace orvia {

class IOutputFrameSink : public IOutputConsumer
{
public:
    // A sink takes each frame it is handed as it comes.
    bool DeliverFrame(const OutputFrame& frame) final { return WriteFrame(frame); }
    // False when the frame could not be written (the sink then refuses more).
    virtual bool WriteFrame(const OutputFrame& frame) = 0;
    // Ends the file(s); false when the end could not be written.
    virtual bool Finish() = 0;
    virtual QString LastError() const = 0;
};

} // namespace orvia
