// Transitions bound to GPI inputs: a message's transition that carries a
// GPI number is bound to that pin when it is copied in or renamed, the
// pin's input activates it ("Effect Out" only while the message plays on an
// output), and the binding goes with the transition or the message.

#include "app/GpiServices.h"
#include "app/PlaybackEventServices.h"
#include "document/ports/TransitionGpi.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "output/scenes/PlayItem.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvia::test {
namespace {

CMainFrame* NoGpiMainFrame(void*)
{
    return nullptr;
}

class GpiTransitionTest : public SceneTest
{
protected:
    static constexpr int32_t kGpi = 3;

    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        m_services.GetBoard().AddSdBoard(1);
        ASSERT_TRUE(m_services.Create(0));
        // A message held by a play item, with a node in "Flash" and "Effect Out".
        m_item = std::make_unique<CPlayItem>(std::make_unique<CSceneGraph>(false));
        m_node = MakeNode(0, QStringLiteral("Bug"));
        ASSERT_GE(Scene().AddLink(m_node, nullptr, -1, false), 0);
        for (const QString& name : {QStringLiteral("Flash"), QStringLiteral("Effect Out")})
            ASSERT_TRUE(m_node->AddTransformation(name, true, nullptr, -1));
        m_events = dynamic_cast<CTransformEventMgr*>(&Scene().GetTransformEvents());
        ASSERT_NE(m_events, nullptr);
    }
    void TearDown() override
    {
        m_item.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
        SceneTest::TearDown();
    }
    CSceneGraph& Scene() { return *m_item->GetScene(); }
    // A copy of the named transition under `name`, started by `gpi`.
    void CopyIn(const QString& from, const QString& name, int32_t gpi)
    {
        CTransformEvent source(from);
        source.SetGPI(gpi);
        ASSERT_NE(m_events->AddEvent(name, &source, true), nullptr);
    }
    CGPIPin& Pin() { return *m_services.GetManager()->FindPin(kGpi); }
    QString Active() const { return m_node->GetTransformationName(); }
    void Reset() { ASSERT_TRUE(m_node->SetActiveTransformation(QStringLiteral("Default"))); }

    CTransformEventsFactory m_factory;
    ScopedService<ITransformEventsFactory> m_factoryService{&m_factory};
    CPlaybackEventServices m_host{&NoGpiMainFrame, nullptr};
    CGpiServices m_services{&m_host};
    ScopedService<ITransitionGpi> m_binding{&m_services.GetTransitionBinding()};
    std::unique_ptr<CPlayItem> m_item;
    CNode* m_node = nullptr;
    CTransformEventMgr* m_events = nullptr;
};

TEST_F(GpiTransitionTest, ACopiedInTransitionIsBoundAndTheInputStartsIt)
{
    LogCapture log;
    EXPECT_EQ(Pin().operation, kGpiUnassigned);
    CopyIn(QStringLiteral("Flash"), QStringLiteral("Flash"), kGpi);
    EXPECT_EQ(Pin().operation, kGpiTransition);
    ASSERT_EQ(Pin().transitions.size(), 1u);
    EXPECT_EQ(Pin().transitions.front().name, QStringLiteral("Flash"));
    EXPECT_EQ(log.Count("Main", "Assigned GPI 3 to transition \"Flash\""), 1u);

    // The automation's trigger is the pin's input: the transition starts.
    Reset();
    ASSERT_TRUE(m_services.TriggerGpi(kGpi));
    EXPECT_EQ(Active(), QStringLiteral("Flash"));

    // A GPI without a pin binds nothing.
    CopyIn(QStringLiteral("Flash"), QStringLiteral("Far"), 99);
    EXPECT_EQ(log.Count("Main", "Cannot assign GPI 99 to transition \"Far\" - pin not found"), 1u);
}

TEST_F(GpiTransitionTest, EffectOutStartsOnlyWhileTheMessagePlays)
{
    CopyIn(QStringLiteral("Effect Out"), QStringLiteral("Effect Out"), kGpi);
    const struct
    {
        int32_t ringState;
        const char* active;
    } cases[] = {{0, "Default"}, {1, "Effect Out"}};
    for (const auto& entry : cases) {
        Reset();
        m_item->SetRingBufferState(entry.ringState);
        ASSERT_TRUE(m_services.TriggerGpi(kGpi));
        EXPECT_EQ(Active(), QString::fromLatin1(entry.active)) << entry.ringState;
    }
    m_item->SetRingBufferState(0);
}

TEST_F(GpiTransitionTest, RenamesMoveTheBindingAndDeletionsEndIt)
{
    CopyIn(QStringLiteral("Flash"), QStringLiteral("Flash"), kGpi);
    ASSERT_TRUE(m_events->RenameEvent(QStringLiteral("Flash"), QStringLiteral("Go")));
    ASSERT_EQ(Pin().transitions.size(), 1u);
    EXPECT_EQ(Pin().transitions.front().name, QStringLiteral("Go"));
    ASSERT_TRUE(m_events->RemoveEvent(QStringLiteral("Go")));
    EXPECT_TRUE(Pin().transitions.empty());
    EXPECT_EQ(Pin().operation, kGpiTransition);

    // A message that goes takes its bindings with it; an input that comes
    // for a message gone without releasing them (here: a binding made by
    // hand for a scene handle nobody knows) drops that binding.
    CopyIn(QStringLiteral("Flash"), QStringLiteral("Flash"), kGpi);
    ASSERT_EQ(Pin().transitions.size(), 1u);
    m_item.reset();
    EXPECT_TRUE(Pin().transitions.empty());
    ASSERT_TRUE(m_services.GetManager()->AddTransition(&Pin(), 0, 4242, QStringLiteral("Flash")));
    ASSERT_TRUE(m_services.TriggerGpi(kGpi));
    EXPECT_TRUE(Pin().transitions.empty());
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

TEST_F(GpiTransitionTest, PinStatesTellInputsOutputsAndMissingPins)
{
    using State = ITransitionGpi::PinState;
    ITransitionGpi& binding = m_services.GetTransitionBinding();
    EXPECT_EQ(binding.GetPinState(kGpi), State::kTakesTransitions);
    EXPECT_EQ(binding.GetPinState(-1), State::kNone);
    EXPECT_EQ(binding.GetPinState(9999), State::kNone);
    Pin().direction = CGPIPin::kOutput;
    EXPECT_EQ(binding.GetPinState(kGpi), State::kOutput);
    Pin().direction = CGPIPin::kInput;
}

} // namespace
} // namespace orvia::test
