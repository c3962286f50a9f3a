#pragma once

// IVLConnection: one connection that carries remote commands (a serial port
// or a telnet session). Every command carries the connection it came on, and
// its replies go back there. Send may be called from any thread (a tracked
// play answers later from another one) and must not block without limit.

#include <cstddef>
#include <string>

class IVLConnection
{
public:
    virtual ~IVLConnection() = default;
    // Writes the bytes; false when they could not all be sent.
    virtual bool Send(const char* data, size_t length) = 0;
    // The connection's label for logs ("VL-1", "VL-T", ...).
    virtual std::string Label() const = 0;
    // True once the connection is being stopped: a command that came on it
    // gives up its waits (it answers 0x41CD), so that the stop does not wait
    // for a play to end.
    virtual bool Closing() const { return false; }
};
