// Frame triggers: recording while the scene runs on output (start triggers
// arm their nodes), firing a frame in map order with erasure, disarming and
// the announcement of fired start triggers, and what stops a walk.

#include "../draw/DrawTestSupport.h"

#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/TriggerMap.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;

// Notes each trigger operation as "<op> <label> <frame>".
class TriggeredPrimitive : public orvia::test::TestPrimitive
{
public:
    TriggeredPrimitive(std::vector<std::string>& calls, std::string label)
        : TestPrimitive(ptype::Image2D), m_calls(calls), m_label(std::move(label))
    {
    }
    bool Arm(int32_t frame) override { return Note("arm", frame); }
    bool Activate(int32_t frame) override
    {
        if (onActivate) {
            onActivate(frame);
        }
        return Note("activate", frame) && answer;
    }
    std::function<void(int32_t)> onActivate;
    bool HandleUpdateEvent(int32_t frame) override { return Note("update", frame); }
    bool OnActivationEnd(int32_t frame) override { return Note("end", frame); }
    bool answer = true;

private:
    bool Note(const char* op, int32_t frame)
    {
        m_calls.push_back(std::string(op) + " " + m_label + " " + std::to_string(frame));
        return true;
    }
    std::vector<std::string>& m_calls;
    std::string m_label;
};

class Announcements : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t event, const orvia::Variant& value) override
    {
        QString text;
        value.ChangeTypeToString(&text);
        fired.push_back(std::to_string(event) + " " + text.toStdString());
    }
    std::vector<std::string> fired;
};

class SceneTriggers : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_output.number = 3;
        m_scene->SetDefaultFrameBuffer(&m_output);
        orvia::test::SetAnimating(*m_scene, m_onAir, true);
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }
    CNode* Add(const std::string& label)
    {
        auto* primitive = new TriggeredPrimitive(m_calls, label);
        auto* node = new CNode(primitive, m_scene.get(), true);
        node->SetName(QString::fromStdString(label));
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }

    std::vector<std::string> m_calls;
    orvia::test::FakeSceneOutput m_output;
    orvia::test::OverlayManager m_onAir;
    Announcements m_plugins;
    orvia::ScopedService<orvia::IPluginEvents> m_pluginService{&m_plugins};
    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(SceneTriggers, StartTriggersArmWhenRecordedAndFireInOrder)
{
    CNode* a = Add("a");
    CNode* b = Add("b");
    EXPECT_TRUE(m_scene->RecordTrigger(m_scene->GetStartTriggers(), 7, a));
    EXPECT_TRUE(m_scene->RecordTrigger(m_scene->GetStartTriggers(), 7, b));
    EXPECT_EQ(a->GetArmState(), 1);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"arm a 7", "arm b 7"}));
    m_calls.clear();

    EXPECT_TRUE(m_scene->FireTriggers(7));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"activate a 7", "activate b 7"}));
    EXPECT_EQ(a->GetArmState(), 0);
    EXPECT_EQ(b->GetArmState(), 0);
    EXPECT_EQ(m_scene->GetStartTriggers().Count(), 0u);
    EXPECT_EQ(m_plugins.fired, (std::vector<std::string>{"16 3"}));
}

TEST_F(SceneTriggers, TheThreeMapsFireStartUpdateEnd)
{
    CNode* a = Add("a");
    m_scene->RecordTrigger(m_scene->GetEndTriggers(), 4, a);
    m_scene->RecordTrigger(m_scene->GetUpdateTriggers(), 4, a);
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 4, a);
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 5, a);
    m_calls.clear();
    EXPECT_TRUE(m_scene->FireTriggers(4));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"activate a 4", "update a 4", "end a 4"}));
    EXPECT_EQ(m_scene->GetStartTriggers().NodesAt(5), (std::vector<CNode*>{a}));
}

TEST_F(SceneTriggers, AFailedActivationFailsTheFrameButFiresTheRest)
{
    CNode* a = Add("a");
    CNode* b = Add("b");
    static_cast<TriggeredPrimitive*>(a->GetPrimitive())->answer = false;
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 2, a);
    m_scene->RecordTrigger(m_scene->GetEndTriggers(), 2, b);
    m_calls.clear();
    EXPECT_FALSE(m_scene->FireTriggers(2));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"activate a 2", "end b 2"}));
}

TEST_F(SceneTriggers, ARemovedNodeStopsTheWalkAndItsFrameIsErased)
{
    CNode* a = Add("a");
    CNode* gone = Add("gone");
    CNode* b = Add("b");
    gone->AddRef("test");
    // Removing a node drops its entries; one recorded after it left (a
    // render pass on another thread) is still met by the walk.
    m_scene->RemoveNode(gone, true, false);
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 9, a);
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 9, gone);
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 9, b);
    m_calls.clear();
    EXPECT_TRUE(m_scene->FireStartTriggers(9));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"activate a 9"}));
    EXPECT_EQ(b->GetArmState(), 1) << "b was never reached";
    EXPECT_TRUE(m_scene->GetStartTriggers().NodesAt(9).empty());
    gone->Release();
}

TEST_F(SceneTriggers, EmptyFramesAndClearedMapsFireNothing)
{
    CNode* a = Add("a");
    EXPECT_TRUE(m_scene->FireTriggers(1));
    EXPECT_TRUE(m_plugins.fired.empty());
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 1, a);
    m_scene->RecordTrigger(m_scene->GetEndTriggers(), 1, a);
    m_scene->ClearTriggers();
    m_calls.clear();
    EXPECT_TRUE(m_scene->FireTriggers(1));
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(m_plugins.fired.empty());
}

TEST_F(SceneTriggers, NothingIsRecordedOffOutputOrWhileHeldBack)
{
    CNode* a = Add("a");
    for (uint32_t held : {1u << 9, 1u << 11, 1u << 12}) {
        m_scene->SetPlayStateWord(held);
        EXPECT_FALSE(m_scene->RecordTrigger(m_scene->GetStartTriggers(), 1, a)) << held;
    }
    m_scene->SetPlayStateWord(0x4);
    orvia::test::SetAnimating(*m_scene, m_onAir, false);
    EXPECT_FALSE(m_scene->RecordTrigger(m_scene->GetStartTriggers(), 1, a));
    EXPECT_EQ(m_scene->GetStartTriggers().Count(), 0u);
    EXPECT_EQ(a->GetArmState(), 0);
}

TEST_F(SceneTriggers, AnActivationMayRecordFurtherTriggers)
{
    // A clip that starts schedules its end while its start is being fired
    // on the same thread: the recording compares maps under their locks.
    CNode* a = Add("a");
    auto* primitive = static_cast<TriggeredPrimitive*>(a->GetPrimitive());
    primitive->onActivate = [&](int32_t frame) {
        EXPECT_TRUE(m_scene->RecordTrigger(m_scene->GetEndTriggers(), frame + 30, a));
    };
    m_scene->RecordTrigger(m_scene->GetStartTriggers(), 3, a);
    EXPECT_TRUE(m_scene->FireTriggers(3));
    EXPECT_EQ(m_scene->GetEndTriggers().NodesAt(33), (std::vector<CNode*>{a}));
}

TEST(TriggerMap, EqualityWalksEntriesInOrder)
{
    CTriggerMap first;
    CTriggerMap second;
    auto* x = reinterpret_cast<CNode*>(0x10);
    auto* y = reinterpret_cast<CNode*>(0x20);
    EXPECT_TRUE(first == second);
    first.Add(1, x);
    first.Add(1, y);
    second.Add(1, y);
    second.Add(1, x);
    EXPECT_FALSE(first == second) << "same pairs, other order";
    second.Clear();
    second.Add(1, x);
    second.Add(1, y);
    EXPECT_TRUE(first == second);
    EXPECT_TRUE(first.Remove(1));
    EXPECT_FALSE(first.Remove(1));
}

} // namespace
