// A message's pause object on a GPI as the program's GPI services serve it:
// the pause waits on the GPI manager's pin of that number (an input of a
// generic device), shows "Paused for GPI" on its output until the input
// arrives, and pulses an output pin ("Triggering GPI"). The program installs
// the services at start-up (OrviaAppStartupServicesTest).

#include "app/GpiServices.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/control/PausePrimitive.h"
#include "scene/control/PauseWait.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/OutputStatus.h"
#include "scene/ports/PauseGpi.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace gpi_pause_object_test {

using namespace std::chrono_literals;

class StatusOutput : public orvia::test::FakeSceneOutput, public orvia::IOutputStatus
{
public:
    void ShowStatus(const QString& text) override
    {
        std::lock_guard<std::mutex> guard(lock);
        texts.push_back(text);
    }
    std::vector<QString> Texts()
    {
        std::lock_guard<std::mutex> guard(lock);
        return texts;
    }
    std::mutex lock; // guards texts
    std::vector<QString> texts;
};

bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// One generic device of 24 pins in banks of 8: GPIs 1 to 16 are inputs,
// 17 to 24 outputs.
class GpiPauseObjectTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        orvia::ServiceOrDefault<orvia::PauseWait>().Reopen();
        m_services.GetBoard().AddGenericDevice({24, 8, {8, 8, 8}});
        ASSERT_TRUE(m_services.Create(0));
        m_scene.SetDefaultFrameBuffer(&m_output);
        bool create = true;
        m_node = m_scene.GetPauseNode(&create);
        ASSERT_NE(m_node, nullptr);
        m_pause = dynamic_cast<CPausePrimitive*>(m_node->GetPrimitive());
        ASSERT_NE(m_pause, nullptr);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PauseWait>().Cancel();
        m_scene.SetDefaultFrameBuffer(nullptr);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        SceneTest::TearDown();
    }
    // The pause at the frame, on a playout thread of its own.
    std::future<void> PauseAt(int32_t frame)
    {
        return std::async(std::launch::async, [this, frame] {
            int32_t at = frame;
            m_pause->OnFrame(nullptr, &at);
        });
    }

    orvia::CGpiServices m_services;
    orvia::ScopedService<orvia::IPauseGpi> m_pauseGpi{&m_services};
    StatusOutput m_output;
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    CPausePrimitive* m_pause = nullptr;
};

TEST_F(GpiPauseObjectTest, LinesAreTheManagersPins)
{
    const orvia::IPauseGpi& gpi = m_services;
    EXPECT_TRUE(gpi.IsEnabled());
    EXPECT_EQ(gpi.GetGpiMode(0, 2), orvia::IPauseGpi::kModeInput);  // GPI 3
    EXPECT_EQ(gpi.GetGpiMode(2, 0), orvia::IPauseGpi::kModeOutput); // GPI 17
    EXPECT_EQ(gpi.GetGpiMode(3, 0), orvia::IPauseGpi::kModeNone);   // GPI 25: no pin
    EXPECT_EQ(gpi.GetGpiMode(0, 8), orvia::IPauseGpi::kModeNone);
    EXPECT_FALSE(gpi.IsAssignedToGlobalAction(3));
    m_services.GetManager()->GetGlobalGPIMap()[3] = m_services.GetManager()->FindPin(3);
    EXPECT_TRUE(gpi.IsAssignedToGlobalAction(3));

    // A machine without GPI pins has no pauses on them.
    orvia::CGpiServices none;
    ASSERT_TRUE(none.Create(0));
    EXPECT_FALSE(none.IsEnabled());
    EXPECT_EQ(none.GetGpiMode(0, 2), orvia::IPauseGpi::kModeNone);
}

TEST_F(GpiPauseObjectTest, APauseOnGpiThreeHoldsUntilInputThree)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kGpi, 3));
    std::future<void> pause = PauseAt(5);
    ASSERT_TRUE(Eventually([this] { return !m_output.Texts().empty(); }));
    EXPECT_EQ(m_output.Texts().front(), QStringLiteral("Paused for GPI"));
    // Another input does not end it.
    EXPECT_TRUE(m_services.TriggerGpi(4));
    EXPECT_EQ(pause.wait_for(100ms), std::future_status::timeout);
    EXPECT_TRUE(m_services.TriggerGpi(3));
    ASSERT_EQ(pause.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(m_output.Texts(), (std::vector<QString>{QStringLiteral("Paused for GPI"), QString()}));

    // The next pause on it waits for the next input, not the last one.
    m_output.texts.clear();
    ASSERT_TRUE(m_node->SetPause(8, 1, CPausePrimitive::kGpi, 3));
    std::future<void> again = PauseAt(8);
    ASSERT_TRUE(Eventually([this] { return !m_output.Texts().empty(); }));
    EXPECT_EQ(again.wait_for(100ms), std::future_status::timeout);
    EXPECT_TRUE(m_services.TriggerGpi(3));
    EXPECT_EQ(again.wait_for(5s), std::future_status::ready);
}

TEST_F(GpiPauseObjectTest, APauseEndedAnotherWayLeavesNoWatchBehind)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kGpi, 3));
    std::future<void> pause = PauseAt(5);
    ASSERT_TRUE(Eventually([this] { return !m_output.Texts().empty(); }));
    // A stop ends every wait; the pause withdraws its input.
    orvia::ServiceOrDefault<orvia::PauseWait>().Cancel();
    ASSERT_EQ(pause.wait_for(5s), std::future_status::ready);
    orvia::ServiceOrDefault<orvia::PauseWait>().Reopen();
    // A late input arms nothing and ends nothing.
    EXPECT_TRUE(m_services.TriggerGpi(3));
}

TEST_F(GpiPauseObjectTest, APauseOnAnOutputPinPulsesIt)
{
    ASSERT_TRUE(m_node->SetPause(5, 1, CPausePrimitive::kGpi, 17));
    std::future<void> pause = PauseAt(5);
    ASSERT_EQ(pause.wait_for(5s), std::future_status::ready) << "an output pause does not wait";
    EXPECT_EQ(m_output.Texts(), (std::vector<QString>{QStringLiteral("Triggering GPI"), QString()}));
    // The pulse: the pin goes active, then back.
    ASSERT_TRUE(m_services.GetBoard().WaitForLevelChanges(2, 5s));
    const auto changes = m_services.GetBoard().GetLevelChanges();
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0].target, "generic 0 pin 16");

    // A number without a pin does nothing.
    m_output.texts.clear();
    ASSERT_TRUE(m_node->SetPause(6, 1, CPausePrimitive::kGpi, 30));
    std::future<void> none = PauseAt(6);
    ASSERT_EQ(none.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(m_output.Texts(), std::vector<QString>{QString()});
}

} // namespace gpi_pause_object_test
