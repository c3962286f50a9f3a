// The scene proxy's transitions and the transition object: look-ups by
// name and role, the list in name order, activations of a list, the holder
// slots, the hot key's bits, events and events nodes, the GPI input, copies
// and renames, and transition objects kept after their transition went.

#include "automation/appproxies/FBEffectProxy.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "automation/transitionproxies/TransitionProxy.h"
#include "automation/transitionproxies/TransitionRulesMgrProxy.h"
#include "document/ports/TransitionGpi.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "events/EventPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"
#include "transitions/rules/TransitionRulesFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

Variant TransitionCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {},
                       uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
    return result;
}

void TransitionPut(CDispatchObject& object, const char* name, Variant value)
{
    Variant ignored;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, &ignored), S_OK)
        << name;
}

struct HeldTransitionObject
{
    explicit HeldTransitionObject(CDispatchObject* object) : p(object) {}
    explicit HeldTransitionObject(const Variant& value) : p(DispatchOf(value)) {}
    ~HeldTransitionObject()
    {
        if (p)
            p->Release();
    }
    HeldTransitionObject(const HeldTransitionObject&) = delete;
    HeldTransitionObject& operator=(const HeldTransitionObject&) = delete;
    CTransitionProxy* Transition() const { return dynamic_cast<CTransitionProxy*>(p); }
    CDispatchObject* p;
};

// The GPI inputs with pins 1 to 8, pin 8 an output; the bindings made.
class EightPins : public ITransitionGpi
{
public:
    PinState GetPinState(int32_t gpi) override
    {
        if (gpi < 1 || gpi > 8)
            return PinState::kNone;
        return gpi == 8 ? PinState::kOutput : PinState::kTakesTransitions;
    }
    bool AssignTransition(CSceneGraph*, int32_t gpi, const QString& transition) override
    {
        bound.insert({gpi, transition});
        return true;
    }
    void ReleaseTransition(CSceneGraph*, int32_t gpi, const QString& transition) override
    {
        bound.erase({gpi, transition});
    }
    std::set<std::pair<int32_t, QString>> bound;
};

class SceneTransitions : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        CEventPrimitive::RegisterType();
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_document.currentScene = m_scene.get();
        m_node = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("Logo"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, 1, true), 0);
        m_proxy = new CSceneProxy(*m_scene, static_cast<CDispatchObject*>(nullptr));
    }

    void TearDown() override
    {
        m_proxy->Release();
        m_scene.reset();
        orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::Events, nullptr);
        SceneTest::TearDown();
    }

    CTransformEventMgr& Manager() { return dynamic_cast<CTransformEventMgr&>(m_scene->GetTransformEvents()); }
    CDispatchObject* Add(const QString& name) { return m_proxy->AddTransition(name, Variant()); }

    CTransformEventsFactory m_events;
    ScopedService<ITransformEventsFactory> m_eventsInstalled{&m_events};
    CTransitionRulesFactory m_rules;
    ScopedService<ITransitionRulesFactory> m_rulesInstalled{&m_rules};
    orvia::test::FakeSceneDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_node = nullptr;
    CSceneProxy* m_proxy = nullptr;
};

TEST_F(SceneTransitions, TheListComesInNameOrderAndEmptyWithoutTransitions)
{
    Manager().RemoveAll();
    const Variant none = TransitionCall(*m_proxy, "Transitions");
    EXPECT_EQ(none.Type(), VT_EMPTY);
    for (const char* name : {"b", "B", "a"})
        HeldTransitionObject(Add(QString::fromLatin1(name)));
    const Variant list = TransitionCall(*m_proxy, "Transitions");
    ASSERT_TRUE(list.IsArray());
    QStringList names;
    for (const Variant& element : list.Array()) {
        auto* transition = dynamic_cast<CTransitionProxy*>(DispatchOf(element));
        ASSERT_NE(transition, nullptr);
        names << transition->GetName();
        transition->Release();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(m_proxy->LockDepth(), 0);
}

TEST_F(SceneTransitions, ListsOfActivationsSkipUnknownNames)
{
    HeldTransitionObject(Add(QStringLiteral("Wipe")));
    HeldTransitionObject(Add(QStringLiteral("Push")));
    const Variant names = Variant::FromArray({Variant::FromString(QStringLiteral("Wipe")),
                                              Variant::FromString(QStringLiteral("Nowhere")),
                                              Variant::FromString(QStringLiteral("Push"))});
    EXPECT_EQ(TransitionCall(*m_proxy, "ActivateTransitions", {names}).Int64(), 2);
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Push"));
    EXPECT_EQ(m_proxy->ActivateTransitions(Variant::FromArray({})), 0);
    EXPECT_EQ(m_proxy->ActivateTransitions(Variant::FromI4(12)), 0);
}

TEST_F(SceneTransitions, RolesResolveThroughTheHolderSlots)
{
    HeldTransitionObject(Add(QStringLiteral("Slide On")));
    TransitionPut(*m_proxy, "EffectInHolderName", Variant::FromString(QStringLiteral("Slide On")));
    EXPECT_EQ(TransitionCall(*m_proxy, "EffectInHolderName").String(), QStringLiteral("Slide On"));
    HeldTransitionObject byRole(m_proxy->TransitionByName(QStringLiteral("Effect In")));
    HeldTransitionObject holder(TransitionCall(*m_proxy, "GetEffectInHolder"));
    ASSERT_TRUE(byRole.Transition() && holder.Transition());
    EXPECT_EQ(byRole.Transition()->GetName(), QStringLiteral("Slide On"));
    EXPECT_EQ(holder.Transition()->GetName(), QStringLiteral("Slide On"));
    // Setting the role activates the slot's transition.
    TransitionPut(*m_proxy, "ActiveTransitionName", Variant::FromString(QStringLiteral("Effect In")));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Slide On"));
    // An unknown name empties the slot.
    TransitionPut(*m_proxy, "EffectInHolderName", Variant::FromString(QStringLiteral("Nothing Like It")));
    EXPECT_EQ(m_proxy->GetHolderName(CTransformEventMgr::kEffectIn), QString());
    EXPECT_EQ(m_proxy->GetHolder(CTransformEventMgr::kEffectIn), nullptr);
    EXPECT_TRUE(m_proxy->ActivateEvent(QStringLiteral("Slide On")));
    EXPECT_EQ(m_scene->GetActiveTransformName(), QStringLiteral("Slide On"));
}

TEST_F(SceneTransitions, AddingAndTheTransitionMember)
{
    HeldTransitionObject added(Add(QStringLiteral("Wipe")));
    ASSERT_NE(added.Transition(), nullptr);
    EXPECT_EQ(Add(QStringLiteral("Wipe")), nullptr);
    EXPECT_EQ(m_proxy->Transition(QStringLiteral("Fresh"), Variant()), nullptr);
    HeldTransitionObject made(m_proxy->Transition(QStringLiteral("Fresh"), Variant::FromBool(true)));
    ASSERT_NE(made.Transition(), nullptr);
    EXPECT_FALSE(Manager().FindOrCreateEvent(QStringLiteral("Fresh"), false, true)->HasNodes());
    HeldTransitionObject all(m_proxy->AddTransition(QStringLiteral("All"), Variant::FromBool(true)));
    EXPECT_NE(all.Transition(), nullptr);
    HeldTransitionObject rules(TransitionCall(*m_proxy, "RulesManager"));
    EXPECT_NE(dynamic_cast<CTransitionRulesMgrProxy*>(rules.p), nullptr);
}

// A transition added from the current state keys the whole look of each
// timeline node at the output's frame, also when that look is the node's own
// cached state (before, the first new key evaluated the cache again from the
// new, still empty, transformation and the other attributes were lost).
TEST_F(SceneTransitions, ATransitionFromTheCurrentStateKeysTheWholeLook)
{
    const int32_t start = m_node->GetStartFrame();
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, start, 12.0, -1, 1, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::YPosition, start, 34.0, -1, 1, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::ZRotation, start, 56.0, -1, 1, nullptr, false));
    ASSERT_TRUE(m_scene->AddTimelineNode(m_node));

    HeldTransitionObject added(m_proxy->AddTransition(QStringLiteral("Update In"), Variant::FromBool(true)));
    ASSERT_NE(added.Transition(), nullptr);
    CTransformation* made = m_node->FindTransformation(QStringLiteral("Update In"));
    ASSERT_NE(made, nullptr);
    const struct
    {
        int32_t attribute;
        double value;
    } keys[] = {{attr::XPosition, 12.0}, {attr::YPosition, 34.0}, {attr::ZRotation, 56.0}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.attribute);
        KeyFrame stored;
        ASSERT_TRUE(made->GetKeyData(key.attribute, 0, stored));
        EXPECT_EQ(stored.value, key.value);
    }
}

TEST_F(SceneTransitions, TheHotKeyKeepsItsWordAndThreeFlags)
{
    HeldTransitionObject wipe(Add(QStringLiteral("Wipe")));
    CTransitionProxy& t = *wipe.Transition();
    EXPECT_EQ(TransitionCall(t, "HotKey").Int64(), -65536);
    const int32_t keyWithCtrlShift = (38 << 16) | 0x5;
    TransitionPut(t, "HotKey", Variant::FromI4(keyWithCtrlShift));
    EXPECT_EQ(t.GetHotKey(), keyWithCtrlShift);
    t.SetHotKey((38 << 16) | 0xFFF8);
    EXPECT_EQ(t.GetHotKey(), 38 << 16);
    EXPECT_TRUE(Manager().FindOrCreateEvent(QStringLiteral("Wipe"), false, true)->MatchesHotKey(38, false, false, false));
    EXPECT_TRUE(t.GetVisible());
    EXPECT_TRUE(t.GetAllowReactivation());
    t.SetAllowReactivation(false);
    EXPECT_TRUE(Manager().FindOrCreateEvent(QStringLiteral("Wipe"), false, true)->GetNoReactivation());
}

TEST_F(SceneTransitions, EventsAndEventsNodes)
{
    HeldTransitionObject wipe(Add(QStringLiteral("Wipe")));
    CTransitionProxy& t = *wipe.Transition();
    const QString before = m_scene->GetActiveTransformName();
    // Out of range: nothing, and the active transition stays.
    EXPECT_EQ(t.GetEvent(13, 10), nullptr);
    EXPECT_EQ(t.GetEvent(-1, 10), nullptr);
    EXPECT_EQ(t.GetEvent(1, -1), nullptr);
    HeldTransitionObject first(TransitionCall(t, "NewEvent", {Variant::FromI4(1), Variant::FromI4(10)}));
    HeldTransitionObject second(t.NewEvent(1, 20));
    ASSERT_TRUE(first.p && second.p);
    EXPECT_NE(m_scene->FindNodeW(QStringLiteral("Events"), nullptr), nullptr);
    EXPECT_NE(m_scene->FindNodeW(QStringLiteral("Event 2"), nullptr), nullptr);
    EXPECT_EQ(m_scene->CountEventPrimitiveNodes(QStringLiteral("Wipe")), 2);
    HeldTransitionObject added(t.AddEvent(4, 30));
    EXPECT_NE(added.p, nullptr);
    EXPECT_EQ(t.AddEvent(4, 30), nullptr);
    HeldTransitionObject found(t.GetEvent(4, 30));
    EXPECT_NE(found.p, nullptr);
    EXPECT_EQ(m_scene->GetActiveTransformName(), before);
    // Frame notifications: one id a frame.
    const int32_t at25 = t.AddFrameNotification(25);
    EXPECT_GE(at25, 0);
    EXPECT_EQ(t.AddFrameNotification(25), at25);
    EXPECT_NE(t.AddFrameNotification(28), at25);
    // Its events nodes are its members now.
    EXPECT_GT(t.GetAnimationLength(), 28);
}

TEST_F(SceneTransitions, TheGpiInputAndItsRefusals)
{
    EightPins pins;
    const ScopedService<ITransitionGpi> installed(&pins);
    HeldTransitionObject wipe(Add(QStringLiteral("Wipe")));
    CTransitionProxy& t = *wipe.Transition();
    EXPECT_EQ(TransitionCall(t, "AnimationLength").Int64(), 1);
    EXPECT_TRUE(TransitionCall(t, "SetGPI", {Variant::FromI4(3)}).Int64());
    EXPECT_EQ(pins.bound.count({3, QStringLiteral("Wipe")}), 1u);
    EXPECT_FALSE(t.SetGPI(3));
    EXPECT_FALSE(t.SetGPI(8));
    EXPECT_TRUE(t.SetGPI(-1));
    EXPECT_TRUE(pins.bound.empty());
    EXPECT_EQ(Manager().FindOrCreateEvent(QStringLiteral("Wipe"), false, true)->GetGPI(), -1);
    // A GPI without a pin is kept as a number.
    EXPECT_TRUE(t.SetGPI(40));
    EXPECT_EQ(Manager().FindOrCreateEvent(QStringLiteral("Wipe"), false, true)->GetGPI(), 40);
}

TEST_F(SceneTransitions, CopiesAndRenames)
{
    HeldTransitionObject wipe(Add(QStringLiteral("Wipe")));
    HeldTransitionObject push(Add(QStringLiteral("Push")));
    CTransitionProxy& t = *wipe.Transition();
    t.SetHotKey(7 << 16);
    EXPECT_EQ(t.Copy(QStringLiteral("Push")), nullptr);
    EXPECT_EQ(t.Copy(QString()), nullptr);
    HeldTransitionObject copy(TransitionCall(t, "Copy", {Variant::FromString(QStringLiteral("Wipe 2")), Variant::FromI4(0)}));
    ASSERT_NE(copy.Transition(), nullptr);
    EXPECT_EQ(copy.Transition()->GetHotKey(), 7 << 16);
    // Renames to a taken name and of the base transition fail.
    TransitionPut(t, "Name", Variant::FromString(QStringLiteral("Push")));
    EXPECT_EQ(t.GetName(), QStringLiteral("Wipe"));
    HeldTransitionObject base(m_proxy->TransitionByName(QStringLiteral("Default")));
    ASSERT_NE(base.Transition(), nullptr);
    base.Transition()->SetName(QStringLiteral("Renamed"));
    EXPECT_EQ(base.Transition()->GetName(), QStringLiteral("Default"));
    t.SetName(QStringLiteral("Wide Wipe"));
    EXPECT_EQ(t.GetName(), QStringLiteral("Wide Wipe"));
}

TEST_F(SceneTransitions, ADeletedTransitionsObjectAnswersNeutral)
{
    HeldTransitionObject wipe(Add(QStringLiteral("Wipe")));
    CTransitionProxy& t = *wipe.Transition();
    m_proxy->DeleteTransition(QStringLiteral("Wipe"));
    EXPECT_EQ(m_proxy->TransitionByName(QStringLiteral("Wipe")), nullptr);
    EXPECT_EQ(t.GetName(), QString());
    EXPECT_EQ(t.GetHotKey(), 0);
    EXPECT_FALSE(t.GetVisible());
    EXPECT_EQ(t.AddFrameNotification(5), -1);
    EXPECT_EQ(t.Event(1, 5), nullptr);
    EXPECT_EQ(t.GetAnimationLength(), 0);
    t.Activate();
    EXPECT_EQ(t.GetObject(), nullptr);
    // The base transition stays.
    m_proxy->DeleteTransition(QStringLiteral("Default"));
    EXPECT_TRUE(m_scene->HasTransform(QStringLiteral("Default")));
}

TEST_F(SceneTransitions, AGoneSceneLeavesItsTransitionObjectsNeutral)
{
    HeldTransitionObject wipe(Add(QStringLiteral("Wipe")));
    m_scene.reset();
    EXPECT_EQ(wipe.Transition()->GetName(), QString());
    EXPECT_EQ(wipe.Transition()->Copy(QStringLiteral("Again")), nullptr);
    EXPECT_EQ(m_proxy->Transitions().Type(), VT_EMPTY);
    EXPECT_FALSE(m_proxy->SetEffects(Variant(), Variant()));
}

TEST_F(SceneTransitions, EffectsNeedAFrameBufferAndReadOnlyEffectObjects)
{
    // The canvas scene here plays on no frame buffer.
    HeldTransitionObject notAnEffect(new CTransitionProxy());
    EXPECT_FALSE(m_proxy->SetEffects(DispatchValue(notAnEffect.p), Variant()));
}

} // namespace
