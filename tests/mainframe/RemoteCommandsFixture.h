#pragma once

// The fixture of the remote commands on the main frame's road: a command
// processor fed on a connection's thread, as a serial port or telnet
// session feeds it, reaches the main frame through its installed remote
// port; the main frame runs the work on the test's thread (which pumps its
// messages meanwhile) and the replies go back on the connection.

#include "mainframe/MainFrameTestSupport.h"

#include "remote/CommandBuffer.h"
#include "remote/VLChecksum.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "remote/ports/RemoteFrameBuffers.h"
#include "remote/ports/RemoteMainFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace orvia::test {

class NotedConnection : public IVLConnection
{
public:
    bool Send(const char* data, size_t length) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bytes.append(data, length);
        return true;
    }
    std::string Label() const override { return "VL-test"; }
    std::string Peek()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_bytes;
    }
    std::string Take()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::exchange(m_bytes, {});
    }

private:
    std::mutex m_lock; // guards m_bytes
    std::string m_bytes;
};

// The test canvas's frame buffers as the commands ask about them.
class CanvasRemoteFrameBuffers : public IRemoteFrameBuffers
{
public:
    explicit CanvasRemoteFrameBuffers(TestFrameBuffers& buffers) : m_buffers(buffers) {}
    int32_t CurrentNumber() override { return m_buffers.GetCurrentNumber(); }
    int32_t Count() override { return m_buffers.GetCount(); }
    bool Exists(int32_t number) override { return number >= 0 && number < m_buffers.GetCount(); }
    bool IsPreview(int32_t) override { return false; }
    bool IsBusy(int32_t) override { return false; }
    bool IsLoading(int32_t) override { return false; }
    void ReleasePause(int32_t) override {}
    int32_t ShownScene(int32_t) override { return 0; }

private:
    TestFrameBuffers& m_buffers;
};

inline std::string WithChecksum(std::string text)
{
    vexlan::AppendChecksum(text);
    return text + "\r\n";
}

class RemoteCommandsTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        processor.SetMessageDirectory(messageFolder.toStdString());
        frameService = std::make_unique<ScopedService<IRemoteMainFrame>>(frame.get());
        remoteBuffers = std::make_unique<CanvasRemoteFrameBuffers>(*buffers);
        buffersService = std::make_unique<ScopedService<IRemoteFrameBuffers>>(remoteBuffers.get());
    }
    void TearDown() override
    {
        buffersService.reset();
        frameService.reset();
        MainFrameTest::TearDown();
    }

    // Feeds the bytes on a connection thread while this thread serves the
    // main frame's messages; the bytes sent back.
    std::string Feed(const std::string& bytes)
    {
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            processor.Receive(bytes.data(), bytes.size(), buffer, &connection);
            done = true;
        });
        const bool finished = WaitPumping([&] { return done.load(); }, 20000);
        connectionThread.join();
        EXPECT_TRUE(finished);
        return connection.Take();
    }

    // Puts message `number` on air in FB1 and leaves the canvas empty.
    void PutOnAir(int32_t number)
    {
        SaveNumberedMessage(number);
        ASSERT_EQ(frame->OnReadMessageNumber(number), 1);
        ASSERT_EQ(Send(msg::UWM_TRANSFER, 0, 1), 1);
    }

    CVLCmdProcess processor;
    CCommandBuffer buffer;
    NotedConnection connection;
    std::unique_ptr<CanvasRemoteFrameBuffers> remoteBuffers;
    std::unique_ptr<ScopedService<IRemoteMainFrame>> frameService;
    std::unique_ptr<ScopedService<IRemoteFrameBuffers>> buffersService;
};

// The command processor as the main frame's remote control, as the program
// joins them: the external update it awaits and the number it waits for,
// its settings, and the request for external data sent on `xConnection`.
class ProcessorRemoteControl : public NotedRemote
{
public:
    ProcessorRemoteControl(QString folder, CVLCmdProcess& processor, IVLConnection& xConnection)
        : NotedRemote(std::move(folder)), m_processor(processor), m_xConnection(xConnection)
    {
    }
    bool AwaitsExternalUpdate() const override { return m_processor.State() == CVLCmdProcess::kAwaitingUpdate; }
    int32_t PendingUpdateNumber() const override { return m_processor.PendingUpdateNumber(); }
    void SetPendingUpdateNumber(int32_t number) override { m_processor.SetPendingUpdateNumber(number); }
    bool EmbeddedCommands() const override { return m_processor.EmbeddedCommands(); }
    bool UnicodeIO() const override { return m_processor.UnicodeIO(); }
    int32_t UpdateMode() const override { return m_processor.ReadMode(); }
    void BeginExternalRequest(int32_t number, const QString& name) override
    {
        m_processor.BeginXCommand(number, name.toStdString());
    }
    void AddExternalField(int32_t field, const QString& name) override
    {
        m_processor.AddXField(field, name.toStdString());
    }
    bool SendExternalRequest() override { return m_processor.SendXCommand(&m_xConnection); }
    void NoteMessageLoaded(int32_t number) override
    {
        NotedRemote::NoteMessageLoaded(number);
        m_processor.SetLastLoadedNumber(number);
    }
    void CancelExternalRequest() override
    {
        m_processor.SetPendingUpdateNumber(-1);
        if (m_processor.State() == CVLCmdProcess::kAwaitingUpdate)
            m_processor.ClearExternalWait();
    }

private:
    CVLCmdProcess& m_processor;
    IVLConnection& m_xConnection;
};

} // namespace orvia::test
