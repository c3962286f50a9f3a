// The frame buffer's cut effects as scripts reach them: the frame-buffer
// proxy's Effect member hands out effect proxies (the buffer's defaults, or
// new effects made by name), whose Type, Direction, Fade and Duration read
// and change the effect, with the effects subsystem faked behind its factory.

#include "automation/ports/FrameBufferHost.h"
#include "automation/root/OrviaObject.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

#include <span>
#include <memory>
#include <thread>

namespace {

using namespace orvia;
using namespace orvia::automation;

// Counts the changes a script makes to an effect, and those made while the
// frame buffer's cut-effect lock (the output draws effects under it) was
// not held by the changing thread.
struct EffectChanges
{
    const CFrameBuffer* buffer = nullptr; // the buffer whose lock is looked at; null: none
    int made = 0;
    int unlocked = 0;

    void Note()
    {
        if (!buffer)
            return;
        ++made;
        bool free = false;
        // Another thread gets the lock only when the changing one does not hold it.
        std::thread([&] { free = buffer->LockCutEffects(std::try_to_lock).owns_lock(); }).join();
        if (free)
            ++unlocked;
    }
};

// An effect as the effects subsystem makes them: Dissolve and Static have
// no direction and no fade; the others take the directions "Left" and "Right".
class FakeCutEffect : public IOutputCutEffect
{
public:
    FakeCutEffect(QString name, int32_t length, int* alive, EffectChanges* changes)
        : m_name(std::move(name)), m_length(length), m_alive(alive), m_changes(changes)
    {
        ++*m_alive;
        m_direction = HasDirection() ? QStringLiteral("Left") : QString();
    }
    ~FakeCutEffect() override { --*m_alive; }
    int32_t GetLength() const override { return m_length; }
    void Render(int32_t, int32_t, bool) override {}
    QString GetName() const override { return m_name; }
    bool HasParameters() const override { return true; }
    QString GetDirection() const override { return m_direction; }
    bool SetDirection(const QString& direction) override
    {
        m_changes->Note();
        if (!HasDirection() || (direction != QLatin1String("Left") && direction != QLatin1String("Right")))
            return false;
        m_direction = direction;
        return true;
    }
    bool GetFade() const override { return HasDirection() && m_fade; }
    void SetFade(bool on) override
    {
        m_changes->Note();
        m_fade = on;
    }
    void SetLength(int32_t frames) override
    {
        m_changes->Note();
        m_length = frames;
    }

private:
    bool HasDirection() const { return m_name != QLatin1String("Dissolve") && m_name != QLatin1String("Static"); }

    QString m_name;
    int32_t m_length;
    int* m_alive;
    EffectChanges* m_changes;
    QString m_direction;
    bool m_fade = true;
};

class FakeCutEffectFactory : public IOutputCutEffectFactory
{
public:
    std::unique_ptr<IOutputCutEffect> CreateEffectFromRecord(std::span<const uint8_t>) override { return nullptr; }
    std::unique_ptr<IOutputCutEffect> CreateEffect(const QString& name, int32_t length, bool) override
    {
        for (const char* known : {"Dissolve", "Static", "Push", "Wipe", "Hinge", "Page Turn"}) {
            if (name == QLatin1String(known))
                return std::make_unique<FakeCutEffect>(name, length, &alive, &changes);
        }
        return nullptr;
    }
    int alive = 0; // effects made and not yet deleted
    EffectChanges changes;
};

class OneBufferHost : public IFrameBufferHost
{
public:
    explicit OneBufferHost(CFrameBuffer* buffer) : m_buffer(buffer) {}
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

class FBEffectProxyTest : public ::testing::Test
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
    // The frame-buffer proxy's Effect(type, in), the caller's reference or null.
    CDispatchObject* Effect(const char* type, bool in)
    {
        Variant result;
        EXPECT_EQ(frameBuffer->InvokeByName(QStringLiteral("Effect"), DISPATCH_METHOD,
                                            {Variant::FromString(QString::fromLatin1(type)), Variant::FromBool(in)},
                                            &result),
                  S_OK);
        return DispatchOf(result); // the caller's reference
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

    FakeCutEffectFactory factory;
    ScopedService<IOutputCutEffectFactory> factoryService{&factory};
    CFrameBuffer buffer{nullptr}; // runs at the default 29.97 frames a second
    OneBufferHost host{&buffer};
    ScopedService<IFrameBufferHost> hostService{&host};
    COrviaObject* root = nullptr;
    CDispatchObject* frameBuffer = nullptr;
};

TEST_F(FBEffectProxyTest, EffectsByNameAreExactAndOwnedByTheirProxy)
{
    EXPECT_EQ(Effect("dissolve", true), nullptr) << "effect names are matched exactly";
    EXPECT_EQ(Effect("Default", true), nullptr) << "the buffer has no default effect yet";
    CDispatchObject* dissolve = Effect("Dissolve", true);
    ASSERT_NE(dissolve, nullptr);
    EXPECT_STREQ(dissolve->ClassName(), "CFBEffectProxy");
    EXPECT_EQ(factory.alive, 1);
    EXPECT_EQ(Get(dissolve, "Type").String(), QStringLiteral("Dissolve"));
    EXPECT_EQ(Get(dissolve, "Fade").Int64(), 0) << "a dissolve has no fade";
    EXPECT_EQ(Get(dissolve, "Direction").String(), QString());
    Put(dissolve, "Direction", Variant::FromString(QStringLiteral("Left")));
    EXPECT_EQ(Get(dissolve, "Direction").String(), QString()) << "refused: a dissolve has no direction";
    EXPECT_EQ(Get(dissolve, "Duration").Int64(), 15);

    Put(dissolve, "Type", Variant::FromString(QStringLiteral("dissolve")));
    EXPECT_EQ(Get(dissolve, "Type").String(), QStringLiteral("Dissolve")) << "the same type in other letters";
    EXPECT_EQ(factory.alive, 1);
    Put(dissolve, "Type", Variant::FromString(QStringLiteral("Wipe")));
    EXPECT_EQ(Get(dissolve, "Type").String(), QStringLiteral("Wipe"));
    EXPECT_EQ(factory.alive, 1) << "the dissolve went with the change";
    Put(dissolve, "Direction", Variant::FromString(QStringLiteral("Right")));
    EXPECT_EQ(Get(dissolve, "Direction").String(), QStringLiteral("Right"));
    Put(dissolve, "Direction", Variant::FromString(QStringLiteral("Up")));
    EXPECT_EQ(Get(dissolve, "Direction").String(), QStringLiteral("Right")) << "the effect refuses a direction it lacks";

    // A name in other letters makes no effect: the proxy is left without one.
    Put(dissolve, "Type", Variant::FromString(QStringLiteral("dissolve")));
    EXPECT_EQ(factory.alive, 0);
    EXPECT_EQ(Get(dissolve, "Type").String(), QStringLiteral("None"));
    EXPECT_EQ(Get(dissolve, "Fade").Int64() != 0, true);
    EXPECT_EQ(Get(dissolve, "Duration").Type(), VT_EMPTY);
    Put(dissolve, "Duration", Variant::FromI4(45)); // nothing to set
    EXPECT_EQ(Get(dissolve, "Duration").Type(), VT_EMPTY);

    CDispatchObject* push = Effect("Push", false);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(factory.alive, 1);
    push->Release();
    EXPECT_EQ(factory.alive, 0) << "the last release deletes an effect the proxy owns";
    dissolve->Release();
}

TEST_F(FBEffectProxyTest, DurationsCountFramesAtTheBuffersRate)
{
    CDispatchObject* wipe = Effect("Wipe", true);
    ASSERT_NE(wipe, nullptr);
    const struct
    {
        Variant value;
        int64_t frames;
    } cases[] = {
        {Variant::FromString(QStringLiteral("1:00")), 30}, // 29.97 counts as 30 a second
        {Variant::FromI4(45), 45},
        {Variant::FromI2(12), 12},
        {Variant::FromString(QStringLiteral("1:00:00")), 1800},
        {Variant::FromR8(2.5), 1800}, // no frame count: unchanged
    };
    for (const auto& row : cases) {
        Put(wipe, "Duration", row.value);
        EXPECT_EQ(Get(wipe, "Duration").Int64(), row.frames) << row.frames;
    }
    wipe->Release();
}

TEST_F(FBEffectProxyTest, ADefaultEffectsProxyChangesTheBuffersDefault)
{
    ASSERT_TRUE(buffer.SetCutEffectIn(QStringLiteral("Wipe")));
    ASSERT_EQ(factory.alive, 1);
    EXPECT_EQ(Effect("Default", false), nullptr) << "no default effect out";
    CDispatchObject* in = Effect("default", true);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Get(in, "Type").String(), QStringLiteral("Wipe"));

    Put(in, "Duration", Variant::FromString(QStringLiteral("2:00")));
    ASSERT_NE(buffer.GetDefaultCutEffect(false), nullptr);
    EXPECT_EQ(buffer.GetDefaultCutEffect(false)->GetLength(), 60) << "the default is made anew with the new length";
    Put(in, "Type", Variant::FromString(QStringLiteral("Push")));
    ASSERT_NE(buffer.GetDefaultCutEffect(false), nullptr);
    EXPECT_EQ(buffer.GetDefaultCutEffect(false)->GetName(), QStringLiteral("Push"));
    EXPECT_EQ(buffer.GetDefaultCutEffect(false)->GetLength(), 60) << "a new type keeps the length";
    EXPECT_EQ(Get(in, "Type").String(), QStringLiteral("Push")) << "the proxy follows the buffer's default";
    EXPECT_EQ(factory.alive, 1);

    in->Release();
    ASSERT_NE(buffer.GetDefaultCutEffect(false), nullptr) << "releasing the proxy leaves the default in place";
    EXPECT_EQ(factory.alive, 1);
}

// The output draws a buffer's effects under its cut-effect lock: a script's
// change of an effect, free-standing or the buffer's default, is made under
// the same lock, so never while a frame draws the effect.
TEST_F(FBEffectProxyTest, ScriptsChangeEffectsUnderTheOutputsCutEffectLock)
{
    ASSERT_TRUE(buffer.SetCutEffectIn(QStringLiteral("Wipe")));
    factory.changes.buffer = &buffer;
    const struct
    {
        const char* member;
        Variant value;
    } changes[] = {
        {"Direction", Variant::FromString(QStringLiteral("Right"))},
        {"Fade", Variant::FromBool(false)},
        {"Duration", Variant::FromI4(40)},
    };
    for (const char* type : {"Push", "Default"}) {
        CDispatchObject* effect = Effect(type, true);
        ASSERT_NE(effect, nullptr) << type;
        const int before = factory.changes.made;
        for (const auto& change : changes)
            Put(effect, change.member, change.value);
        EXPECT_EQ(factory.changes.made - before, 3) << type;
        EXPECT_EQ(factory.changes.unlocked, 0) << type;
        EXPECT_EQ(Get(effect, "Duration").Int64(), 40) << type;
        effect->Release();
    }
    factory.changes.buffer = nullptr;
}

TEST_F(FBEffectProxyTest, AProxyOfADefaultOutlivingItsBufferStandsForNoEffect)
{
    auto other = std::make_unique<CFrameBuffer>(nullptr);
    other->SetNumber(1);
    ASSERT_TRUE(other->SetCutEffectOut(QStringLiteral("Hinge")));
    OneBufferHost otherHost(other.get());
    ScopedService<IFrameBufferHost> service(&otherHost);
    Variant result;
    ASSERT_EQ(root->InvokeByName(QStringLiteral("FrameBuffer"), DISPATCH_METHOD, {Variant::FromI4(1)}, &result), S_OK);
    CDispatchObject* proxy = DispatchOf(result);
    ASSERT_NE(proxy, nullptr);
    ASSERT_EQ(proxy->InvokeByName(QStringLiteral("Effect"), DISPATCH_METHOD,
                                  {Variant::FromString(QStringLiteral("DEFAULT")), Variant::FromBool(false)}, &result),
              S_OK);
    CDispatchObject* out = DispatchOf(result);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Get(out, "Type").String(), QStringLiteral("Hinge"));
    other.reset();
    EXPECT_EQ(Get(out, "Type").String(), QStringLiteral("None"));
    Put(out, "Duration", Variant::FromI4(10)); // nothing left to change
    EXPECT_EQ(Get(out, "Duration").Type(), VT_EMPTY);
    out->Release();
    proxy->Release();
}

} // namespace
