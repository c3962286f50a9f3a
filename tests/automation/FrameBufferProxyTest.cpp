// The frame-buffer proxy as a client reaches it: from the root object's
// FrameBuffer member, through its dispatch members, with the application
// faked behind the frame-buffer host (its frame buffers, reads and plays).

#include "automation/AutomationWaits.h"
#include "automation/ports/FrameBufferHost.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/root/OrviaObject.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"
#include "support/LogCapture.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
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
    int32_t CurrentFrameBufferNumber() const override { return current; }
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
    int32_t GraphicsImportPixelAspect() const override { return importAspect; }
    void SetGraphicsImportPixelAspect(int32_t value) override { importAspect = value; }

    struct Read
    {
        int32_t number;
        QString message;
        bool append;
    };
    std::map<int32_t, CFrameBuffer*> buffers;
    int32_t current = 1; // the buffer the canvas view shows; -1 for none
    bool mainFrame = true;
    bool alphanumeric = false;
    bool ignoreEvent24 = false;
    int32_t readResult = 1;
    int32_t playResult = 1;
    int32_t importAspect = 0; // the main frame's one-to-one import setting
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
    EXPECT_EQ(Call(proxy, "MessageNumber", DISPATCH_PROPERTYGET).Int64(), -1);
    EXPECT_EQ(Call(proxy, "MessagePath", DISPATCH_PROPERTYGET).String(), QString());
    EXPECT_EQ(Call(proxy, "ClearClip", DISPATCH_METHOD).Int64(), 0);
    EXPECT_EQ(Call(proxy, "CanPlayMessage", DISPATCH_METHOD, {Variant::FromBool(false)}).Int64(), 0);
    EXPECT_EQ(Call(proxy, "Preload", DISPATCH_PROPERTYGET).Int64(), 0);
    EXPECT_EQ(Call(proxy, "DeletePBuffer", DISPATCH_METHOD).Error(), E_POINTER);
    EXPECT_EQ(Call(proxy, "OverlayLayer", DISPATCH_PROPERTYGET).Dispatch(), nullptr);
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

// While logging, a load's lines carry the time since the call began; the
// thread's log timer is its own again afterwards.
TEST_F(FrameBufferProxyTest, ALoadsLinesCarryTheTimeSinceTheCall)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    test::LogCapture log;
    EXPECT_TRUE(Call(proxy, "Load", DISPATCH_METHOD, {Variant::FromI4(42), Variant::FromI4(0)}).Int64() != 0);
    EXPECT_EQ(log.Count("Plugin", "Calling Orvia to Load message 42 ["), 1u);
    EXPECT_EQ(log.Count("Plugin", "Message read finished ["), 1u);
    EXPECT_EQ(log.Count("Plugin", " secs]"), 2u);
    EXPECT_EQ(CLogger::SetThreadTimer(nullptr), nullptr) << "the thread's timer was given back";
    proxy->Release();
}

// RenderOptions is the virtual output's word (bit 0 hides its window); any
// other frame buffer reads 0 and ignores writes.
TEST_F(FrameBufferProxyTest, RenderOptionsAreTheVirtualOutputsOnly)
{
    CFrameBufferVirtual virtualOutput(nullptr);
    virtualOutput.SetNumber(2);
    host.buffers[2] = &virtualOutput;
    CDispatchObject* board = ProxyOf(1);
    CDispatchObject* output = ProxyOf(2);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(output, nullptr);
    const struct
    {
        int32_t put;
        int64_t boardReads;
        int64_t outputReads;
        bool hidden;
    } cases[] = {{1, 0, 1, true}, {0, 0, 0, false}, {5, 0, 5, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.put);
        for (CDispatchObject* proxy : {board, output})
            Call(proxy, "RenderOptions", DISPATCH_PROPERTYPUT, {Variant::FromI4(row.put)});
        EXPECT_EQ(Call(board, "RenderOptions", DISPATCH_PROPERTYGET).Int64(), row.boardReads);
        EXPECT_EQ(Call(output, "RenderOptions", DISPATCH_PROPERTYGET).Int64(), row.outputReads);
        EXPECT_EQ(virtualOutput.IsHidden(), row.hidden);
    }
    output->Release();
    board->Release();
    host.buffers.erase(2);
}

// A back-end that shows clips: it counts the clears asked of it.
class ClipBuffer : public CFrameBuffer
{
public:
    ClipBuffer() : CFrameBuffer(nullptr) {}
    void ClearClip() override { ++clears; }
    int clears = 0;
};

TEST_F(FrameBufferProxyTest, ClearClipReachesTheBackEndAndPreloadReadsTheBuffers)
{
    ClipBuffer clips;
    clips.SetNumber(2);
    host.buffers[2] = &clips;
    CDispatchObject* proxy = ProxyOf(2);
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(Call(proxy, "ClearClip", DISPATCH_METHOD).Int64(), 0);
    EXPECT_EQ(clips.clears, 1);
    clips.SetPreloadedFrames(12);
    EXPECT_EQ(Call(proxy, "Preload", DISPATCH_PROPERTYGET).Int64(), 12);
    proxy->Release();

    CDispatchObject* base = ProxyOf(1);
    ASSERT_NE(base, nullptr);
    EXPECT_NE(Call(base, "ClearClip", DISPATCH_METHOD).Int64(), 0) << "the base shows no clip and answers TRUE";
    base->Release();
}

// FB1 may play beside the buffer the canvas view shows only when that is
// another buffer of the document and both are SD.
TEST_F(FrameBufferProxyTest, CanPlayMessageAsksForAnotherSDBufferInTheView)
{
    CFrameBuffer sd{nullptr};
    sd.SetNumber(2);
    CFrameBuffer hd{nullptr};
    hd.SetNumber(3);
    ASSERT_TRUE(buffer.SetStandard(0)); // 720 x 486
    ASSERT_TRUE(sd.SetStandard(1));     // 720 x 576
    ASSERT_TRUE(buffer.IsSD());
    ASSERT_TRUE(sd.IsSD());
    ASSERT_TRUE(hd.SetStandard(2)); // 1920 x 1080
    ASSERT_FALSE(hd.IsSD());
    host.buffers[2] = &sd;
    host.buffers[3] = &hd;
    const bool processors = std::thread::hardware_concurrency() > 1;
    const struct
    {
        int32_t shown;
        bool canPlay;
    } cases[] = {
        {2, processors}, // another SD buffer
        {1, false},      // the view shows this one
        {3, false},      // the other one is HD
        {4, false},      // no such buffer in the document
        {-1, false},     // no canvas view
    };
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    for (const auto& row : cases) {
        host.current = row.shown;
        EXPECT_EQ(Call(proxy, "CanPlayMessage", DISPATCH_METHOD, {Variant::FromBool(true)}).Int64() != 0, row.canPlay)
            << row.shown;
    }
    proxy->Release();
}

// The application's answer to which buffers play on their hardware.
class HardwareChannels : public IOutputChannelHost
{
public:
    int32_t FrameBufferRole(int32_t) const override { return 0; }
    int32_t HighestFrameBufferNumber() const override { return 2; }
    bool ReleaseAllPauses() override { return false; }
    bool SelectFrameBuffer(int32_t) override { return false; }
    bool IsHardwarePlaying(int32_t number) const override { return number == hardwareNumber; }
    int32_t WaitForNextFrame(int32_t) override { return -1; }
    bool LoadChannelSetup(int32_t, ChannelSetup*) override { return false; }
    void StoreChannelSetup(int32_t, const ChannelSetup&) override {}
    CITVElementList* ActiveCanvasOverlay(int32_t*, int32_t*) override { return nullptr; }
    void RepaintActiveCanvas() override {}
    int32_t hardwareNumber = -1;
};

TEST_F(FrameBufferProxyTest, PlayingHwAndCapturingFollowTheBuffer)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(Call(proxy, "PlayingHw", DISPATCH_PROPERTYGET).Int64(), 0) << "no application to ask";
    HardwareChannels channels;
    ScopedService<IOutputChannelHost> service(&channels);
    const struct
    {
        int32_t hardwareNumber; // the buffer that plays on its hardware
        bool capturing;
        bool playingHw;
    } cases[] = {
        {1, false, true},
        {2, false, false},
        {-1, true, false},
        {1, true, true},
    };
    for (const auto& row : cases) {
        channels.hardwareNumber = row.hardwareNumber;
        buffer.SetCaptureLock(row.capturing);
        EXPECT_EQ(Call(proxy, "PlayingHw", DISPATCH_PROPERTYGET).Int64() != 0, row.playingHw) << row.hardwareNumber;
        EXPECT_EQ(Call(proxy, "Capturing", DISPATCH_PROPERTYGET).Int64() != 0, row.capturing) << row.hardwareNumber;
    }
    buffer.SetCaptureLock(false);
    proxy->Release();
}

TEST_F(FrameBufferProxyTest, OneToOneImportAspectIsTheBuffersOwnElseTheMainFrames)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    const char* member = "Use1to1PixelAspectForGraphicsImport";
    host.importAspect = 1;
    EXPECT_EQ(Call(proxy, member, DISPATCH_PROPERTYGET), Variant::FromBool(true)) << "the buffer has no setting";
    host.importAspect = 0;
    EXPECT_EQ(Call(proxy, member, DISPATCH_PROPERTYGET), Variant::FromBool(false));

    // A put stores the value in the buffer, the preference and the board
    // key of the buffer's output, and squares the text engine's pixels.
    const QString key = QStringLiteral("Board Configs\\Board3");
    const QString name = QStringLiteral("PIXEL ASPECT FOR GRAPHICS IMPORT");
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(key);
    buffer.SetOutputIndex(2);
    CMyDisplayData::SetPixelAspect(1.2);
    Call(proxy, member, DISPATCH_PROPERTYPUT, {Variant::FromBool(true)});
    EXPECT_EQ(buffer.GetImportPixelAspect(), 1);
    EXPECT_EQ(host.importAspect, 1);
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(key, name, 7), 1u);
    EXPECT_DOUBLE_EQ(CMyDisplayData::PixelAspect(), 0.9) << "square pixels are stored as 0.9";
    host.importAspect = 0;
    EXPECT_EQ(Call(proxy, member, DISPATCH_PROPERTYGET), Variant::FromBool(true)) << "the buffer's own comes first";

    Call(proxy, member, DISPATCH_PROPERTYPUT, {Variant::FromBool(false)});
    EXPECT_EQ(buffer.GetImportPixelAspect(), 0);
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetDword(key, name, 7), 0u);
    EXPECT_DOUBLE_EQ(CMyDisplayData::PixelAspect(), 0.9) << "no current item: the aspect stays";

    // Without its buffer a get asks the main frame and a put changes nothing.
    host.buffers.clear();
    host.importAspect = 1;
    EXPECT_EQ(Call(proxy, member, DISPATCH_PROPERTYGET), Variant::FromBool(true));
    Call(proxy, member, DISPATCH_PROPERTYPUT, {Variant::FromBool(false)});
    EXPECT_EQ(host.importAspect, 1);
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(key);
    buffer.SetImportPixelAspect(-1);
    buffer.SetOutputIndex(-1);
    proxy->Release();
}

// Frame buffers whose manager pairs the right eye 2 with the left eye 1.
class StereoChannels : public IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return 1; }
    int32_t GetCount() const override { return 4; }
    ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}
    CFrameBuffer* GetStereoPartner(const CFrameBuffer& buffer) const override
    {
        if (&buffer == left)
            return right;
        return &buffer == right ? left : nullptr;
    }
    CFrameBuffer* left = nullptr;
    CFrameBuffer* right = nullptr;
};

TEST_F(FrameBufferProxyTest, AttachedStereoFBIndexIsTheOtherEyeOrMinusOne)
{
    StereoChannels channels;
    CFrameBuffer left(&channels);
    CFrameBuffer right(&channels);
    CFrameBuffer single(&channels);
    left.SetNumber(1);
    right.SetNumber(2);
    single.SetNumber(3);
    channels.left = &left;
    channels.right = &right;
    host.buffers = {{1, &left}, {2, &right}, {3, &single}, {4, &buffer}};
    const struct
    {
        int32_t number;
        int16_t attached;
    } cases[] = {
        {1, 2},  // the left eye: the right eye that follows it
        {2, 1},  // the right eye: the left eye it follows
        {3, -1}, // unpaired on a manager
        {4, -1}, // a buffer without a manager
    };
    for (const auto& row : cases) {
        CDispatchObject* proxy = ProxyOf(row.number);
        ASSERT_NE(proxy, nullptr) << row.number;
        EXPECT_EQ(Call(proxy, "AttachedStereoFBIndex", DISPATCH_PROPERTYGET), Variant::FromI2(row.attached))
            << row.number;
        proxy->Release();
    }
}

// A back-end with three output buffers.
class ThreeBufferOutput : public CFrameBuffer
{
public:
    ThreeBufferOutput() : CFrameBuffer(nullptr) {}
    int32_t GetActiveOutputBuffer() const override { return active; }
    bool SetActiveOutputBuffer(int32_t value) override
    {
        if (value < 0 || value > 2)
            return false;
        active = value;
        return true;
    }
    int32_t active = 0;
};

TEST_F(FrameBufferProxyTest, AlternateBufferIsTheBackEndsAndARefusalIsLogged)
{
    ThreeBufferOutput three;
    three.SetNumber(2);
    host.buffers[2] = &three;
    const struct
    {
        int32_t number;
        int32_t value;
        int64_t reads;
        size_t failures;
    } cases[] = {
        {2, 2, 2, 0},
        {2, 5, 2, 1}, // refused: the active one stays
        {1, 0, 0, 0}, // the base has only buffer 0
        {1, 1, 0, 1},
    };
    for (const auto& row : cases) {
        CDispatchObject* proxy = ProxyOf(row.number);
        ASSERT_NE(proxy, nullptr);
        test::LogCapture log;
        Call(proxy, "AlternateBuffer", DISPATCH_PROPERTYPUT, {Variant::FromI4(row.value)});
        EXPECT_EQ(Call(proxy, "AlternateBuffer", DISPATCH_PROPERTYGET).Int64(), row.reads) << row.value;
        EXPECT_EQ(log.Count("KOVA", "CFrameBufferProxy::SetAlternateBuffer failed"), row.failures) << row.value;
        proxy->Release();
    }
}

// A touch layer with a calibrator of four corners.
class CalibratedLayer : public IOverlayLayer
{
public:
    bool RefreshLayerObject() override { return true; }
    bool GetCalibratorRect(float rect[4]) const override
    {
        if (!calibrator)
            return false;
        std::copy(corners, corners + 4, rect);
        return true;
    }
    bool SetCalibratorRect(const float rect[4]) override
    {
        if (!calibrator)
            return false;
        std::copy(rect, rect + 4, corners);
        return true;
    }
    bool GetDrawTouchLoc() const override { return drawTouch; }
    void SetDrawTouchLoc(bool draw) override { drawTouch = draw; }

    bool calibrator = true;
    float corners[4] = {0.0F, 0.0F, 0.0F, 0.0F}; // left, right, top, bottom
    bool drawTouch = false;
};

TEST_F(FrameBufferProxyTest, OverlayLayerReachesTheBuffersTouchLayerWhileItHasOne)
{
    CDispatchObject* proxy = ProxyOf(1);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(Call(proxy, "OverlayLayer", DISPATCH_PROPERTYGET).Dispatch(), nullptr) << "no touch layer";
    EXPECT_EQ(Call(proxy, "SetTouchscreenById", DISPATCH_METHOD, {Variant::FromI4(0)}).Error(), E_POINTER);
    EXPECT_EQ(Call(proxy, "DeletePBuffer", DISPATCH_METHOD).Error(), 1) << "a buffer without contexts";

    auto owned = std::make_unique<CalibratedLayer>();
    CalibratedLayer& layer = *owned;
    buffer.SetOverlayLayer(std::move(owned));
    EXPECT_EQ(Call(proxy, "SetTouchscreenById", DISPATCH_METHOD, {Variant::FromI4(0)}).Error(), S_OK);
    CDispatchObject* overlay = DispatchOf(Call(proxy, "OverlayLayer", DISPATCH_PROPERTYGET));
    ASSERT_NE(overlay, nullptr);
    EXPECT_STREQ(overlay->ClassName(), "COverlayLayerProxy");

    // Edges are given as left, top, right, bottom and kept as the layer keeps them.
    Call(overlay, "AssignCalibratorRect", DISPATCH_METHOD,
         {Variant::FromR4(10.0F), Variant::FromR4(20.0F), Variant::FromR4(30.0F), Variant::FromR4(5.0F)});
    EXPECT_EQ(std::vector<float>(layer.corners, layer.corners + 4), (std::vector<float>{10.0F, 30.0F, 20.0F, 5.0F}));
    CDispatchObject* rect = DispatchOf(Call(overlay, "CalibratorRect", DISPATCH_PROPERTYGET));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(Call(rect, "Left", DISPATCH_PROPERTYGET).Real(), 10.0);
    EXPECT_EQ(Call(rect, "Right", DISPATCH_PROPERTYGET).Real(), 30.0);
    EXPECT_EQ(Call(rect, "Top", DISPATCH_PROPERTYGET).Real(), 20.0);
    EXPECT_EQ(Call(rect, "Bottom", DISPATCH_PROPERTYGET).Real(), 5.0);

    // A rectangle back from the script sets the calibrator; another object sets zeros.
    Call(rect, "Left", DISPATCH_PROPERTYPUT, {Variant::FromR4(1.0F)});
    Call(overlay, "CalibratorRect", DISPATCH_PROPERTYPUT, {Variant::FromDispatch(rect)});
    EXPECT_EQ(layer.corners[0], 1.0F);
    Call(overlay, "CalibratorRect", DISPATCH_PROPERTYPUT, {Variant::FromDispatch(overlay)});
    EXPECT_EQ(std::vector<float>(layer.corners, layer.corners + 4), (std::vector<float>(4, 0.0F)));
    rect->Release();

    Call(overlay, "DrawTouchLoc", DISPATCH_PROPERTYPUT, {Variant::FromBool(true)});
    EXPECT_TRUE(layer.drawTouch);
    EXPECT_NE(Call(overlay, "DrawTouchLoc", DISPATCH_PROPERTYGET).Int64(), 0);

    // Without a calibrator the rectangle reads zeros; once the layer is gone nothing is touched.
    layer.calibrator = false;
    layer.corners[0] = 7.0F;
    CDispatchObject* empty = DispatchOf(Call(overlay, "CalibratorRect", DISPATCH_PROPERTYGET));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Call(empty, "Left", DISPATCH_PROPERTYGET).Real(), 0.0);
    empty->Release();
    buffer.SetOverlayLayer(nullptr);
    EXPECT_EQ(Call(overlay, "DrawTouchLoc", DISPATCH_PROPERTYGET).Int64(), 0);
    Call(overlay, "AssignCalibratorRect", DISPATCH_METHOD,
         {Variant::FromR4(1.0F), Variant::FromR4(1.0F), Variant::FromR4(1.0F), Variant::FromR4(1.0F)});
    overlay->Release();
    proxy->Release();
}

} // namespace
