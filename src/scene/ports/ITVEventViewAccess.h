#pragma once

// The interactive-TV event view as the ITV event primitive reaches it: the
// view edits one event at a time, shows the event of the current frame while
// the output does not play, and transmits the documents the primitive builds
// to the data inserter named in them. The plug-in host installs its send as the
// IITVEventView service while it lives; without one nothing is shown and
// nothing is sent.
//
// ITVMessageBlock: what one send hands over, in this order: the prefix and
// suffix sent around the document, the document, the inserter's address and
// port (8-bit texts). The view owns the block from the call on.
//
// Implemented by: the plug-in host's interactive-TV send
// (src/plugins/itv/ITVEventTransmission.h)

#include <cstdint>
#include <memory>
#include <string>

class CITVEvent;

namespace orvia {

struct ITVMessageBlock
{
    std::string prefix;
    std::string suffix;
    std::string document;
    std::string targetAddress;
    std::string targetPort;
};

class IITVEventView
{
public:
    virtual ~IITVEventView() = default;
    // Transmits the block for the event on the view's thread and answers the
    // view's result; a call from another thread is carried to the view's
    // thread without waiting (playout never waits for the network) and
    // answers 0.
    virtual intptr_t Transmit(std::unique_ptr<ITVMessageBlock> block, const CITVEvent& event) = 0;
    // Shows the event in the view (the event of the current frame).
    virtual void ShowEvent(const CITVEvent& event) = 0;
};

} // namespace orvia
