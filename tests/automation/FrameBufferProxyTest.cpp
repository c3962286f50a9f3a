// The frame-buffer proxy as a client reaches it: from the root object's
// FrameBuffer member, through its dispatch members, with the application
// faked behind the frame-buffer host (its frame buffers, reads and plays).

#include "automation/AutomationWaits.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <utility>

namespace {

using namespace orvia;
using namespace orvia::automation;

class FakeFrameBufferHost : public IFrameBufferHost
{
public:
    CFrameBuffer* FindFrameBuffer(int32_t number) const override
    {
        const auto found = buffers.find(number);
        return found == buffers.end() ? nullptr : found->second;
    }
    int32_t CurrentFrameBufferNumber() const override { return 1; }
    bool HasMainFrame() const override { return mainFrame; }
    bool IsAlphanumericMessaging() const override { return alphanumeric; }
    QString MessageFilePath(int32_t number) const override
    {
        return QStringLiteral("/messages/%1.orv").arg(number, 8, 10, QLatin1Char('0'));
    }
    int32_t ReadIntoFrameBuffer(int32_t number, const QString& message, bool append) override
    {
        reads.push_back({number, message, append});
        return readResult;
    }
    int32_t PlayFrameBuffer(int32_t number, std::shared_ptr<ThreadEvent> done) override
    {
        ++plays;
        waited = done != nullptr;
        if (done) // the main frame starts the play a little later, on its own thread
            starter = std::thread([done] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                done->Set();
            });
        return playResult;
    }
    bool IgnoreEvent24() const override { return ignoreEvent24; }
    void RequestStopCurrentFrameBuffer() override { ++stopRequests; }

    struct Read
    {
        int32_t number;
        QString message;
        bool append;
    };
    std::map<int32_t, CFrameBuffer*> buffers;
    bool mainFrame = true;
    bool alphanumeric = false;
    bool ignoreEvent24 = false;
    int32_t readResult = 1;
    int32_t playResult = 1;
    std::vector<Read> reads;
    int plays = 0;
    int stopRequests = 0;
    bool waited = false;
    std::thread starter;
};

class FrameBufferProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = InstallService<IFrameBufferHost>(&host);
        buffer.SetNumber(1);
        buffer.SetBoardNum(3);
        host.buffers[1] = &buffer;
        root = new COrviaObject();
    }
    void TearDown() override
    {
        if (host.starter.joinable())
            host.starter.join();
        root->Release();
        InstallService<IFrameBufferHost>(m_previous);
    }

    // A proxy from the root object's FrameBuffer member (null for none).
    CDispatchObject* ProxyOf(int32_t number)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {Variant::FromI4(number)}, &result),
                  S_OK);
        return DispatchOf(result);
    }
    static Variant Call(CDispatchObject* proxy, const char* name, uint16_t flags, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(proxy->InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
        return result;
    }

    FakeFrameBufferHost host;
    CFrameBuffer buffer{nullptr};
    COrviaObject* root = nullptr;

private:
    IFrameBufferHost* m_previous = nullptr;
};

TEST_F(FrameBufferProxyTest, RootHandsOutAProxyPerBufferAndNullForNone)
{
    EXPECT_EQ(ProxyOf(4), nullptr);
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    EXPECT_STREQ(proxy->ClassName(), "CFrameBufferProxy");
    EXPECT_EQ(Call(proxy, "FBIndex", DISPATCH_PROPERTYGET).Int64(), 1);
    EXPECT_EQ(Call(proxy, "BoardNum", DISPATCH_PROPERTYGET).Int64(), 3);
    EXPECT_EQ(Call(proxy, "Name", DISPATCH_PROPERTYGET).String(), buffer.GetName());
    EXPECT_TRUE(Call(proxy, "CanLoadMessage", DISPATCH_METHOD, {Variant::FromBool(false)}).Int64() != 0);
    std::vector<DISPID> ids;
    EXPECT_EQ(proxy->GetIDsOfNames({QStringLiteral("name"), QStringLiteral("EndOutput")}, &ids), S_OK);
    EXPECT_EQ(ids, (std::vector<DISPID>{1, 51}));
    CDispatchObject* second = ProxyOf(1);
    EXPECT_NE(second, proxy); // a new proxy per call, owned by the caller
    second->Release();
    proxy->Release();
}

TEST_F(FrameBufferProxyTest, ProxyWhoseBufferWentAnswersAsWithoutOne)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    host.buffers.clear(); // the document let the buffer go
    EXPECT_EQ(Call(proxy, "BoardNum", DISPATCH_PROPERTYGET).Int64(), -1);
    EXPECT_EQ(Call(proxy, "FBIndex", DISPATCH_PROPERTYGET).Int64(), 0);
    EXPECT_EQ(Call(proxy, "Load", DISPATCH_METHOD, {Variant::FromI4(42), Variant::FromI4(0)}).Int64() != 0, false);
    EXPECT_EQ(Call(proxy, "Play", DISPATCH_METHOD, {Variant::FromI4(0)}).Int64() != 0, false);
    EXPECT_EQ(Call(proxy, "Resolution", DISPATCH_PROPERTYGET).Dispatch(), nullptr);
    EXPECT_TRUE(host.reads.empty());
    EXPECT_EQ(host.plays, 0);
    proxy->Release();
}

TEST_F(FrameBufferProxyTest, LoadNamesTheMessageTheMainFrameReads)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    const struct
    {
        Variant message;
        bool alphanumeric;
        QString read;
    } cases[] = {
        {Variant::FromI4(42), false, QStringLiteral("42")},
        {Variant::FromString(QStringLiteral("42")), false, QStringLiteral("/messages/00000042.orv")},
        {Variant::FromString(QStringLiteral("/shows/F/42.orv")), false, QStringLiteral("/shows/F/00000042.orv")},
        {Variant::FromString(QStringLiteral("C:\\F\\42")), false, QStringLiteral("C:\\F\\00000042.orv")},
        {Variant::FromString(QStringLiteral("weather")), false, QStringLiteral("weather.orv")},
        {Variant::FromString(QStringLiteral("NEWS.ORV")), false, QStringLiteral("NEWS.ORV")},
        {Variant::FromString(QStringLiteral("42")), true, QStringLiteral("42.orv")},
    };
    for (const auto& row : cases) {
        host.alphanumeric = row.alphanumeric;
        host.reads.clear();
        EXPECT_EQ(Call(proxy, "Load", DISPATCH_METHOD, {row.message, Variant::FromI4(0)}).Int64() != 0, true);
        ASSERT_EQ(host.reads.size(), 1u) << row.read.toStdString();
        EXPECT_EQ(host.reads[0].message, row.read);
        EXPECT_EQ(host.reads[0].number, 1);
        EXPECT_FALSE(host.reads[0].append);
    }
    host.reads.clear();
    EXPECT_EQ(Call(proxy, "Load", DISPATCH_METHOD, {Variant::FromI4(7), Variant::FromI4(1)}).Int64() != 0, true);
    ASSERT_EQ(host.reads.size(), 1u);
    EXPECT_TRUE(host.reads[0].append);

    test::LogCapture log;
    host.reads.clear();
    EXPECT_EQ(Call(proxy, "Load", DISPATCH_METHOD, {Variant::FromR8(4.0), Variant::FromI4(0)}).Int64() != 0, false);
    EXPECT_TRUE(host.reads.empty());
    EXPECT_EQ(log.Count("KOVA", "No filename provided to CFrameBufferProxy::Load"), 1u);

    host.readResult = 0; // the main frame could not read it
    EXPECT_EQ(Call(proxy, "Load", DISPATCH_METHOD, {Variant::FromI4(9), Variant::FromI4(0)}).Int64() != 0, false);
    host.mainFrame = false;
    host.reads.clear();
    EXPECT_EQ(Call(proxy, "Load", DISPATCH_METHOD, {Variant::FromI4(9), Variant::FromI4(0)}).Int64() != 0, false);
    EXPECT_TRUE(host.reads.empty());
    proxy->Release();
}

TEST_F(FrameBufferProxyTest, PlayAnswersAtOnceOrAfterTheWait)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    host.playResult = 0; // refused (a preview output, say): the immediate play says so
    EXPECT_EQ(Call(proxy, "Play", DISPATCH_METHOD, {Variant::FromI4(0)}).Int64() != 0, false);
    EXPECT_FALSE(host.waited);
    host.playResult = 1;
    EXPECT_EQ(Call(proxy, "Play", DISPATCH_METHOD, {Variant::FromI4(0)}).Int64() != 0, true);
    // A waiting play returns once the main frame has set its event (here
    // from another thread); with no scene on the buffer the wait ends there.
    EXPECT_EQ(Call(proxy, "Play", DISPATCH_METHOD, {Variant::FromI4(1)}).Int64() != 0, true);
    EXPECT_TRUE(host.waited);
    host.starter.join();
    host.playResult = 0; // the post failed
    EXPECT_EQ(Call(proxy, "Play", DISPATCH_METHOD, {Variant::FromI4(1)}).Int64() != 0, false);
    host.starter.join();
    EXPECT_EQ(host.plays, 4);
    proxy->Release();
}

// The application quits while a client waits for its play: the wait ends
// (the member answers FALSE) instead of holding the shutdown up.
TEST_F(FrameBufferProxyTest, AQuitEndsAWaitingPlay)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    test::LogCapture log;
    SetAutomationShutdown(true);
    EXPECT_EQ(Call(proxy, "Play", DISPATCH_METHOD, {Variant::FromI4(1)}).Int64() != 0, false);
    SetAutomationShutdown(false);
    EXPECT_EQ(log.Count("KOVA", "\"CFrameBufferProxy::Play\" caught exception"), 1u);
    EXPECT_EQ(host.plays, 1) << "the play was posted before the wait";
    proxy->Release();
}

TEST_F(FrameBufferProxyTest, StopIsRefusedUnderIgnoreEvent24)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    host.ignoreEvent24 = true;
    test::LogCapture log;
    EXPECT_EQ(Call(proxy, "Stop", DISPATCH_METHOD, {Variant::FromI4(0)}).Int64() != 0, false);
    EXPECT_EQ(log.Count("Main", "Ignoring FrameBufferProxy::Stop. Orvia Event 24 will not be sent"), 1u);
    proxy->Release();
}

// MessageType numbers the kind of the message read last as scripts know
// it; a board that cannot tell its serial number shows none.
TEST_F(FrameBufferProxyTest, MessageTypeNumbersTheKindReadLast)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    const struct
    {
        uint32_t kind;
        int64_t type;
    } cases[] = {
        {0x0, 0},        {0x1200, 1}, {0x2700, 2}, {0x4D27, 3},       {0xC2020000, 4}, {0xC2040000, 4},
        {0x3C00, 5},     {0x1234, 6}, {0x525, 7},  {0x42000000, 8},   {0x29A, 9},      {0x4658, -1},
        {0xFFFFFFFF, -1},
    };
    for (const auto& row : cases) {
        buffer.SetLastReadKind(row.kind);
        EXPECT_EQ(Call(proxy, "MessageType", DISPATCH_PROPERTYGET).Int64(), row.type) << std::hex << row.kind;
    }
    EXPECT_EQ(Call(proxy, "SerialNumber", DISPATCH_PROPERTYGET).String(), QString()) << "the base board says N/A: none";
    host.buffers.clear();
    EXPECT_EQ(Call(proxy, "MessageType", DISPATCH_PROPERTYGET).Int64(), -1);
    proxy->Release();
}

// GetState stores an option of the buffer where its by-reference argument
// points, as SetState left it; without a reference it stores nothing.
TEST_F(FrameBufferProxyTest, GetStateReadsTheOptionsSetStateSet)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    constexpr int32_t kLoopOn = 19;
    constexpr int32_t kLoopOff = 20;
    const struct
    {
        int32_t set;
        int64_t loopOn;
        int64_t loopOff;
    } cases[] = {{kLoopOn, 1, 0}, {kLoopOff, 0, 1}, {kLoopOn, 1, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.set);
        EXPECT_TRUE(Call(proxy, "SetState", DISPATCH_METHOD, {Variant::FromI4(row.set), Variant::FromI4(0)}).Int64() != 0);
        for (const auto& [option, expected] : {std::pair{kLoopOn, row.loopOn}, std::pair{kLoopOff, row.loopOff}}) {
            Variant value = Variant::FromI4(-7);
            EXPECT_TRUE(Call(proxy, "GetState", DISPATCH_METHOD, {Variant::FromI4(option), Variant::FromByRef(&value)})
                            .Int64()
                        != 0);
            EXPECT_EQ(value.Int64(), expected) << "option " << option;
        }
    }
    EXPECT_FALSE(Call(proxy, "GetState", DISPATCH_METHOD, {Variant::FromI4(kLoopOn), Variant::FromI4(0)}).Int64() != 0)
        << "no reference to store into";
    proxy->Release();
}

} // namespace
