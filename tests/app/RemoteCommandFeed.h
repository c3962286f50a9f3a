#pragma once

// What the app tests that drive the remote interface share: a connection
// that keeps the interface's replies, and a remote command fed on a
// connection thread of its own, as a telnet session feeds it, while the
// calling (user-interface) thread keeps serving the main frame.

#include "remote/VLConnection.h"

#include <mutex>
#include <string>

class CCommandBuffer;
class CVLCmdProcess;

namespace orvia::test {

// Keeps every reply until the test takes them.
class NotedReplies : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override;
    std::string Label() const override { return "VL-test"; }
    // The replies since the last call, emptied.
    std::string Take();

private:
    std::mutex m_lock; // guards m_replies
    std::string m_replies;
};

// Feeds `bytes` through `buffer` and waits (pumping this thread's events,
// one minute at the most) until the processor has handled them.
void FeedRemoteCommand(CVLCmdProcess& processor, CCommandBuffer& buffer, IVLConnection& connection,
                       const std::string& bytes);
// The same with a buffer of the command's own.
void FeedRemoteCommand(CVLCmdProcess& processor, IVLConnection& connection, const std::string& bytes);

} // namespace orvia::test
