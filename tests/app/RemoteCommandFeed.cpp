#include "RemoteCommandFeed.h"

#include "platform/messaging/Messaging.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

namespace orvia::test {

namespace {
constexpr uint32_t kRemoteFeedTimeoutMs = 60000;
}

bool NotedReplies::Send(const char* data, size_t length)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_replies.append(data, length);
    return true;
}

std::string NotedReplies::Take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return std::exchange(m_replies, {});
}

void FeedRemoteCommand(CVLCmdProcess& processor, CCommandBuffer& buffer, IVLConnection& connection,
                       const std::string& bytes)
{
    std::atomic<bool> done{false};
    std::thread connectionThread([&] {
        processor.Receive(bytes.data(), bytes.size(), buffer, &connection);
        done = true;
    });
    EXPECT_TRUE(orvia::WaitPumping(
        [&] {
            QCoreApplication::processEvents();
            return done.load();
        },
        kRemoteFeedTimeoutMs));
    connectionThread.join();
}

void FeedRemoteCommand(CVLCmdProcess& processor, IVLConnection& connection, const std::string& bytes)
{
    CCommandBuffer buffer;
    FeedRemoteCommand(processor, buffer, connection, bytes);
}

} // namespace orvia::test
