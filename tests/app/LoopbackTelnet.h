#pragma once

// A telnet client of the program in this process, on loopback, for the
// tests that drive it as an automation system does: a free port to give the
// program's "Telnet Port" setting, the connection, one command and its
// reply line, and the work of a client thread while the test's thread
// serves the program's events.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace orvia::test::telnet {

// Reads `fd` until `text` shows, it closes or the wait is up. On a client
// thread of WhileServing the wait counts only while the program is free to
// answer (its thread comes round to its events): a busy program or a machine
// that does not run it holds the wait, up to ten minutes in all.
std::string ReadFor(int fd, const std::string& text, std::chrono::milliseconds wait);
// A loopback port free at the time of the call.
uint16_t FreePort();
// A connection to the loopback port, tried for up to 30 s; -1 when none.
int ConnectTo(uint16_t port);
// One command on a connection: its reply line.
std::string Exchange(int fd, const std::string& bytes);
// Runs `work` on a thread of its own while this thread serves its events;
// the worker wakes this thread's wait when it is done, so that a reply is
// taken as it comes, not at the wait's next step. False when it took more
// than twelve minutes.
bool WhileServing(const std::function<void()>& work);

} // namespace orvia::test::telnet
