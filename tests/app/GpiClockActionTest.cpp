// A GPI bound to a clock/timer action: the pin's input runs the action on
// the clock/timer control, on its node, or on every clock and timer; a
// node that has gone with its message is never reached.

#include "app/GpiServices.h"
#include "app/PlaybackEventServices.h"
#include "document/ports/ClockTimerDialog.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "objects2d/ports/ClockTimerGpi.h"
#include "output/ports/OutputGpiManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvia::test {
namespace {

class RecordingClockTimers final : public IClockTimerDialog
{
public:
    void SaveTimerSlots(CSceneGraph*) override {}
    void RestoreTimerSlots(CSceneGraph*) override {}
    void Refresh() override {}
    bool PerformAction(int32_t action, CNode* node) override
    {
        ran.push_back(std::to_string(action) + (node ? " " + node->GetName() : std::string(" selection")));
        return true;
    }
    bool PerformActionOnAllTimers(int32_t action) override
    {
        ran.push_back(std::to_string(action) + " all");
        return true;
    }
    std::vector<std::string> ran;
};

CMainFrame* NoClockMainFrame(void*)
{
    return nullptr;
}

class GpiClockActionTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        m_services.GetBoard().AddSdBoard(1);
        ASSERT_TRUE(m_services.Create(0));
        m_scene = std::make_unique<CSceneGraph>(false);
        m_clock = MakeNode(0, QStringLiteral("Clock"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_clock, nullptr, -1, false), 0);
    }
    void TearDown() override
    {
        m_scene.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        SceneTest::TearDown();
    }

    RecordingClockTimers m_timers;
    ScopedService<IClockTimerDialog> m_timersService{&m_timers};
    CPlaybackEventServices m_host{&NoClockMainFrame, nullptr};
    CGpiServices m_services{&m_host};
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_clock = nullptr;
};

TEST_F(GpiClockActionTest, TheInputRunsTheBoundActionOnItsClockOrOnAll)
{
    IClockTimerGpi& clocks = m_services;
    IOutputGpiManager& gpi = m_services;
    clocks.AssignClockAction(5, 3, m_clock);
    clocks.AssignClockAction(6, 4, nullptr);
    ASSERT_TRUE(gpi.TriggerGpi(5));
    ASSERT_TRUE(gpi.TriggerGpi(6));
    EXPECT_EQ(m_timers.ran, (std::vector<std::string>{"3 Clock", "4 all"}));

    // The clock's message goes: its binding reaches nothing.
    m_timers.ran.clear();
    m_scene.reset();
    ASSERT_TRUE(gpi.TriggerGpi(5));
    EXPECT_TRUE(m_timers.ran.empty());
}

} // namespace
} // namespace orvia::test
