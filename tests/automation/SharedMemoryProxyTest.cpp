// The frame-buffer shared-memory proxy as a client reaches it: the root
// object's FrameBuffer, then GetSharedMemory, then its members by name: a
// buffer without shared frames, one with them, and the same proxy after
// the output made its frames anew for another picture size.

#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

class OneBuffer : public IFrameBufferHost
{
public:
    CFrameBuffer* FindFrameBuffer(int32_t number) const override { return number == 6 ? buffer : nullptr; }
    int32_t CurrentFrameBufferNumber() const override { return 6; }
    bool HasMainFrame() const override { return true; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return QString(); }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}
    CFrameBuffer* buffer = nullptr;
};

class SharedMemoryProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Mappings of this test only: its own namespace of shared names.
        const std::string space = "automationshm" + std::to_string(getpid());
        setenv("ORVIA_IPC_NAMESPACE", space.c_str(), 1);
        frameBuffer.SetNumber(6);
        frameBuffer.SetPixelFormat(GL_BGRA);
        host.buffer = &frameBuffer;
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {Variant::FromI4(6)}, &result), S_OK);
        fb = static_cast<CDispatchObject*>(result.Dispatch());
        ASSERT_NE(fb, nullptr);
        ASSERT_EQ(fb->InvokeByName(QStringLiteral("GetSharedMemory"), DISPATCH_METHOD, {}, &result), S_OK);
        shared = static_cast<CDispatchObject*>(result.Dispatch());
        ASSERT_NE(shared, nullptr);
    }
    void TearDown() override
    {
        frameBuffer.DeleteSharedMemory();
        if (shared)
            shared->Release();
        if (fb)
            fb->Release();
        root->Release();
        unsetenv("ORVIA_IPC_NAMESPACE");
    }
    Variant Get(const char* name)
    {
        Variant result;
        EXPECT_EQ(shared->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
        return result;
    }
    int32_t Offset(int32_t frame)
    {
        Variant result;
        EXPECT_EQ(shared->InvokeByName(QStringLiteral("GetBufferOffset"), DISPATCH_METHOD, {Variant::FromI4(frame)},
                                       &result),
                  S_OK);
        return static_cast<int32_t>(result.Int64());
    }

    CFrameBuffer frameBuffer{nullptr};
    OneBuffer host;
    ScopedService<IFrameBufferHost> installed{&host};
    COrviaObject* root = new COrviaObject;
    CDispatchObject* fb = nullptr;
    CDispatchObject* shared = nullptr;
};

TEST_F(SharedMemoryProxyTest, WithoutSharedFramesEveryNumberIsMinusOne)
{
    for (const char* name : {"PixelFormat", "FrameCount", "FrameSize", "Width", "Height", "Stride"})
        EXPECT_EQ(Get(name), Variant::FromI4(-1)) << name;
    EXPECT_EQ(Get("Name"), Variant::FromString(QString()));
    EXPECT_EQ(Offset(0), 0);
    Variant address = Variant::FromI4(42);
    Variant result;
    shared->InvokeByName(QStringLiteral("GetBufferAddress"), DISPATCH_METHOD,
                         {Variant::FromI4(0), Variant::FromByRef(&address)}, &result);
    EXPECT_EQ(address, Variant::FromI4(42)) << "left untouched";
}

// Another writer holds the buffer's first name: the proxy tells the one
// its frames are published under.
TEST_F(SharedMemoryProxyTest, TheNameIsTheOneInUseWhenAnotherWriterHoldsTheFirst)
{
    orvia::CFrameBufferSharedMemory other;
    ASSERT_TRUE(other.Create(6, 1, 0x80E1, 16, 4, 64));
    frameBuffer.SetPictureSize(64, 36);
    ASSERT_TRUE(frameBuffer.CreateSharedMemory(3));
    EXPECT_EQ(Get("Name"), Variant::FromString(QStringLiteral("OrviaFB6FrameData1")));
}

TEST_F(SharedMemoryProxyTest, TheMappingAsItIsNow)
{
    frameBuffer.SetPictureSize(64, 36);
    ASSERT_TRUE(frameBuffer.CreateSharedMemory(3));
    EXPECT_EQ(Get("Name"), Variant::FromString(QStringLiteral("OrviaFB6FrameData0")));
    EXPECT_EQ(Get("PixelFormat"), Variant::FromI4(0));
    EXPECT_EQ(Get("FrameCount"), Variant::FromI4(3));
    EXPECT_EQ(Get("Width"), Variant::FromI4(64));
    EXPECT_EQ(Get("Height"), Variant::FromI4(36));
    EXPECT_EQ(Get("Stride"), Variant::FromI4(256));
    EXPECT_EQ(Get("FrameSize"), Variant::FromI4(256 * 36));
    EXPECT_EQ(Offset(2), 2 * 256 * 36);
    EXPECT_EQ(Offset(3), 0) << "the frame count itself is past the last frame";
    EXPECT_EQ(Offset(-1), 0);
    Variant address;
    Variant result;
    shared->InvokeByName(QStringLiteral("GetBufferAddress"), DISPATCH_METHOD,
                         {Variant::FromI4(1), Variant::FromByRef(&address)}, &result);
    EXPECT_EQ(address.Type(), VT_UI8);
    EXPECT_NE(address.UInt64(), 0u);

    // The output makes its frames anew for a new picture size and format.
    frameBuffer.SetPictureSize(32, 18);
    frameBuffer.SetPixelFormat(GL_RGBA);
    ASSERT_TRUE(frameBuffer.CreateSharedMemory(2));
    EXPECT_EQ(Get("Width"), Variant::FromI4(32));
    EXPECT_EQ(Get("Height"), Variant::FromI4(18));
    EXPECT_EQ(Get("FrameCount"), Variant::FromI4(2));
    EXPECT_EQ(Get("FrameSize"), Variant::FromI4(128 * 18));
    EXPECT_EQ(Get("PixelFormat"), Variant::FromI4(1));

    frameBuffer.DeleteSharedMemory();
    EXPECT_EQ(Get("FrameCount"), Variant::FromI4(-1));
}

} // namespace
