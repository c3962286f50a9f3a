// The start-up services of the frame-buffer manager: the default cut effects
// saved as one new group (a reader never meets the group missing), loaded
// into the outputs and never into the canvas buffer; the bounded wait of the
// 3D set-up, which keeps the thread's messages flowing; the warm-up's tests.

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/OutputStartupServices.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputCutEffectFactory.h"
#include "platform/services/ServiceSlot.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <span>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using orvia::CFrameBufferMgr;
using orvia::COutputStartupServices;

class OutputStartupServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Store().DeleteKey(QStringLiteral("Board Configs"));
        Store().DeleteKey(QStringLiteral("CutEffects"));
        m_manager.AttachCanvasFrameBuffer(0, nullptr, 0);
        for (int32_t n = 1; n <= 2; ++n)
            m_manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, nullptr);
        m_manager.SelectFrameBuffer(1, false, false);
    }
    static CRegistryStore& Store() { return orvia::ServiceOrDefault<CRegistryStore>(); }

    CFrameBufferMgr m_manager;
    COutputStartupServices m_services{m_manager};
};

TEST_F(OutputStartupServices, SavedCutEffectsReplaceTheWholeGroup)
{
    Store().SetString(QStringLiteral("CutEffects"), QStringLiteral("INDuration"), QStringLiteral("12"));
    m_manager.FindFrameBuffer(1)->SetDefaultEffectOut(QStringLiteral("Dissolve"));
    ASSERT_TRUE(m_services.LoadDefaultCutEffects(false, 0));
    EXPECT_EQ(Store().GetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN")), QStringLiteral("None"));
    EXPECT_EQ(Store().GetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT OUT")),
              QStringLiteral("Dissolve"));
    EXPECT_FALSE(Store().GetValue(QStringLiteral("CutEffects"), QStringLiteral("INDuration")))
        << "the old group's parameters went with it";
}

TEST_F(OutputStartupServices, AReaderNeverFindsTheCutEffectsMissingWhileTheyAreSaved)
{
    m_manager.FindFrameBuffer(1)->SetDefaultEffectIn(QStringLiteral("Wipe"));
    ASSERT_TRUE(m_services.LoadDefaultCutEffects(false, 0));
    std::atomic<bool> done{false};
    std::atomic<int> missing{0};
    std::thread reader([&] {
        while (!done.load()) {
            if (!Store().GetValue(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN")))
                missing.fetch_add(1);
        }
    });
    for (int i = 0; i < 30; ++i) {
        m_manager.FindFrameBuffer(1)->SetDefaultEffectIn(i % 2 ? QStringLiteral("Wipe") : QStringLiteral("Push"));
        m_services.LoadDefaultCutEffects(false, 0);
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(missing.load(), 0);
}

TEST_F(OutputStartupServices, LoadedCutEffectsGoToTheOutputsOnly)
{
    EXPECT_FALSE(m_services.LoadDefaultCutEffects(true, -1)) << "no group yet: nothing is read";
    EXPECT_TRUE(Store().KeyExists(QStringLiteral("CutEffects")));
    Store().SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN"), QStringLiteral("Dissolve"));
    Store().SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT OUT"), QStringLiteral("None"));
    m_manager.FindFrameBuffer(2)->SetDefaultEffectOut(QStringLiteral("Wipe"));
    ASSERT_TRUE(m_services.LoadDefaultCutEffects(true, 2));
    EXPECT_EQ(m_manager.FindFrameBuffer(1)->GetDefaultEffectIn(), QStringLiteral("Dissolve"));
    EXPECT_EQ(m_manager.FindFrameBuffer(2)->GetDefaultEffectIn(), QStringLiteral("Dissolve"));
    EXPECT_EQ(m_manager.FindFrameBuffer(2)->GetDefaultEffectOut(), QString()) << "\"None\" leaves no default";
    EXPECT_EQ(m_manager.FindFrameBuffer(0)->GetDefaultEffectIn(), QString()) << "never the canvas buffer";
}

// The effects' factory makes the loaded defaults as effects of each output.
class StartupEffectFactory : public orvia::IOutputCutEffectFactory
{
public:
    class Effect : public orvia::IOutputCutEffect
    {
    public:
        explicit Effect(QString name) : m_name(std::move(name)) {}
        int32_t GetLength() const override { return 15; }
        void Render(int32_t, int32_t, bool) override {}
        QString GetName() const override { return m_name; }

    private:
        QString m_name;
    };
    std::unique_ptr<orvia::IOutputCutEffect> CreateEffectFromRecord(std::span<const uint8_t>) override { return nullptr; }
    std::unique_ptr<orvia::IOutputCutEffect> CreateEffect(const QString& name, int32_t, bool) override
    {
        return name == QStringLiteral("None") ? nullptr : std::make_unique<Effect>(name);
    }
};

TEST_F(OutputStartupServices, LoadedCutEffectsAreMadeByTheEffectsFactory)
{
    StartupEffectFactory factory;
    orvia::ScopedService<orvia::IOutputCutEffectFactory> installed(&factory);
    m_services.LoadDefaultCutEffects(true, -1);
    Store().SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN"), QStringLiteral("Push"));
    Store().SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT OUT"), QStringLiteral("None"));
    ASSERT_TRUE(m_services.LoadDefaultCutEffects(true, 2));
    for (int32_t n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        orvia::IOutputCutEffect* in = m_manager.FindFrameBuffer(n)->GetDefaultCutEffect(false);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->GetName(), QStringLiteral("Push"));
        EXPECT_EQ(m_manager.FindFrameBuffer(n)->GetDefaultCutEffect(true), nullptr);
    }
    EXPECT_EQ(m_manager.FindFrameBuffer(0)->GetDefaultCutEffect(false), nullptr);
}

TEST_F(OutputStartupServices, TheWaitForASceneIsBoundedAndKeepsMessagesFlowing)
{
    // A scene that never stops: the wait gives up after its limit, and a
    // message posted to this thread meanwhile is handled during the wait.
    std::atomic<int> tests{0};
    std::atomic<bool> handled{false};
    orvia::MessageReceiver receiver([&](uint32_t, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload>) {
        handled.store(true);
        return intptr_t{0};
    });
    const orvia::ReceiverRef ref = receiver.Ref();
    std::thread poster([ref] { orvia::PostMessage(ref, 0x400); });
    poster.join();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(COutputStartupServices::WaitForSceneEnd(
        [&] {
            tests.fetch_add(1);
            return true;
        },
        200));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_GT(tests.load(), 1) << "the scene is tested again and again while waiting";
    EXPECT_TRUE(handled.load()) << "the thread's messages flow while it waits";
    EXPECT_TRUE(COutputStartupServices::WaitForSceneEnd([] { return false; }, 200));
}

TEST_F(OutputStartupServices, Init3DSelectsItsTargetAndHonoursSkip)
{
    Store().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Skip 3D Init"), 1);
    m_manager.SelectFrameBuffer(2, false, false);
    EXPECT_EQ(m_services.Init3D(), orvia::E_FAIL);
    EXPECT_EQ(m_manager.GetCurrentNumber(), 1) << "the target is still selected";
    Store().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Skip 3D Init"), 0);
    Store().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Init3D Wait Limit"), 100);
    m_manager.FindFrameBuffer(1)->GetScene();
    EXPECT_EQ(m_services.Init3D(), orvia::S_OK);
}

TEST_F(OutputStartupServices, TheWarmUpRunsOnlyOnTheCardItNames)
{
    Store().WriteProfileInt(QStringLiteral("Rondel2"), QStringLiteral("IgnoreCPUCount"), 1);
    EXPECT_EQ(m_services.RunRendererCatchUp(QStringLiteral("Mesa"), QStringLiteral("llvmpipe")), orvia::E_FAIL);
    Store().WriteProfileString(QStringLiteral("Rondel2"), QStringLiteral("Vendor"), QStringLiteral("mesa"));
    Store().WriteProfileString(QStringLiteral("Rondel2"), QStringLiteral("Model"), QStringLiteral("LLVMPIPE"));
    EXPECT_EQ(m_services.RunRendererCatchUp(QStringLiteral("Mesa"), QStringLiteral("llvmpipe (LLVM 15)")),
              orvia::S_OK);
    EXPECT_FALSE(m_manager.GetSelectionHold());
    Store().WriteProfileInt(QStringLiteral("Rondel2"), QStringLiteral("Output"), 0);
    EXPECT_EQ(m_services.RunRendererCatchUp(QStringLiteral("Mesa"), QStringLiteral("llvmpipe")), orvia::E_FAIL);
}

TEST_F(OutputStartupServices, TouchScreenAssignmentsAreWrittenForEveryOutput)
{
    m_services.SaveTouchScreenAssignments({{2, QStringLiteral("Panel A")}});
    EXPECT_EQ(Store().GetProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 1"),
                                       QStringLiteral("unset")),
              QString());
    EXPECT_EQ(Store().GetProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer 2")),
              QStringLiteral("Panel A"));
}

} // namespace
