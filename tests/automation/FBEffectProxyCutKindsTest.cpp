// The frame buffer's cut effects as scripts reach them, with the effects
// subsystem's own kinds behind the factory: a default effect's direction
// text and fade read and changed through its proxy, a new duration taken
// in place without losing them.

#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "effects/cuts/CutEffectFactory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia;
using namespace orvia::automation;

class CutKindsHost : public IFrameBufferHost
{
public:
    explicit CutKindsHost(CFrameBuffer* buffer) : m_buffer(buffer) {}
    CFrameBuffer* FindFrameBuffer(int32_t number) const override { return number == 1 ? m_buffer : nullptr; }
    int32_t CurrentFrameBufferNumber() const override { return 1; }
    bool HasMainFrame() const override { return false; }
    bool IsAlphanumericMessaging() const override { return false; }
    QString MessageFilePath(int32_t) const override { return {}; }
    int32_t ReadIntoFrameBuffer(int32_t, const QString&, bool) override { return 0; }
    int32_t PlayFrameBuffer(int32_t, std::shared_ptr<ThreadEvent>) override { return 0; }
    bool IgnoreEvent24() const override { return false; }
    void RequestStopCurrentFrameBuffer() override {}

private:
    CFrameBuffer* m_buffer;
};

class FBEffectProxyCutKinds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        buffer.SetNumber(1);
        root = new COrviaObject();
        Variant result;
        ASSERT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {Variant::FromI4(1)}, &result),
                  S_OK);
        frameBuffer = DispatchOf(result);
        ASSERT_NE(frameBuffer, nullptr);
    }
    void TearDown() override
    {
        frameBuffer->Release();
        root->Release();
    }
    CDispatchObject* DefaultEffect(bool in)
    {
        Variant result;
        EXPECT_EQ(frameBuffer->InvokeByName(QStringLiteral("Effect"), DISPATCH_METHOD,
                                            {Variant::FromString(QStringLiteral("Default")), Variant::FromBool(in)},
                                            &result),
                  S_OK);
        return DispatchOf(result);
    }
    static Variant Get(CDispatchObject* effect, const char* name)
    {
        Variant result;
        EXPECT_EQ(effect->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
        return result;
    }
    static void Put(CDispatchObject* effect, const char* name, Variant value)
    {
        Variant result;
        EXPECT_EQ(effect->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, &result),
                  S_OK)
            << name;
    }

    CCutEffectFactory factory;
    ScopedService<IOutputCutEffectFactory> factoryService{&factory};
    CFrameBuffer buffer{nullptr};
    CutKindsHost host{&buffer};
    ScopedService<IFrameBufferHost> hostService{&host};
    COrviaObject* root = nullptr;
    CDispatchObject* frameBuffer = nullptr;
};

TEST_F(FBEffectProxyCutKinds, ADefaultPushTakesItsDirectionFadeAndDurationInPlace)
{
    ASSERT_TRUE(buffer.SetCutEffectOut(QStringLiteral("Push")));
    CDispatchObject* out = DefaultEffect(false);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Get(out, "Direction").String(), QStringLiteral("Left"));
    Put(out, "Direction", Variant::FromString(QStringLiteral("uPPer riGHT")));
    EXPECT_EQ(Get(out, "Direction").String(), QStringLiteral("Upper Right"));
    Put(out, "Direction", Variant::FromString(QStringLiteral("Sideways")));
    EXPECT_EQ(Get(out, "Direction").String(), QStringLiteral("Upper Right")) << "a text naming no direction";
    EXPECT_FALSE(Get(out, "Fade").Bool());
    Put(out, "Fade", Variant::FromBool(true));
    EXPECT_TRUE(Get(out, "Fade").Bool());
    IOutputCutEffect* before = buffer.GetDefaultCutEffect(true);
    Put(out, "Duration", Variant::FromI4(40));
    EXPECT_EQ(buffer.GetDefaultCutEffect(true), before) << "the same effect takes the new length";
    EXPECT_EQ(before->GetLength(), 40);
    EXPECT_EQ(Get(out, "Direction").String(), QStringLiteral("Upper Right"));
    EXPECT_TRUE(Get(out, "Fade").Bool());
    out->Release();
}

TEST_F(FBEffectProxyCutKinds, HingeDirectionsNameTheirOrientation)
{
    ASSERT_TRUE(buffer.SetCutEffectIn(QStringLiteral("Hinge")));
    CDispatchObject* in = DefaultEffect(true);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Get(in, "Direction").String(), QStringLiteral("Left, Outward"));
    Put(in, "Direction", Variant::FromString(QStringLiteral("top - inward")));
    EXPECT_EQ(Get(in, "Direction").String(), QStringLiteral("Top, Inward"));
    in->Release();
}

} // namespace
