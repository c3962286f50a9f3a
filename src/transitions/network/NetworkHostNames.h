#pragma once

// The host part of a network target, made a (host, port) pair:
//   ""            this machine's host name on SELF PORT;
//   "PC2"         PC2 on the default port (PORT 1);
//   "PC2:5000"    PC2 on port 5000;
//   "\\PC2"       as "PC2" (the first pair of backslashes goes).
// A host with a "." must be an IP address: dotted host names are refused,
// as is 10.0.0.256. A host with a ":" and no port before or after it, or a
// port that is no number from 1 to 65535, is refused.

#include <QByteArray>

#include <cstdint>

namespace orvia::transitions {

struct NetworkHost
{
    QByteArray name;
    uint16_t port = 0;
};

// False (logged at level 7) when the text names no host and port.
bool ParseHostName(const QByteArray& text, int32_t defaultPort, int32_t selfPort, NetworkHost& host);
// A text without "." is a host name; one with "." must parse as an IP address.
bool IsAnIPOrHostName(const QByteArray& text);
// This machine's host name.
QByteArray ThisMachineName();

} // namespace orvia::transitions
