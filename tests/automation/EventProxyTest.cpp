// Playback events as scripts reach them: an unbound event proxy from the
// element factory for an events node, or from the scene's NewEvent, bound by
// AddEvent and edited by parameter name through its member table.

#include "automation/elements/ElementProxyFactory.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "events/chain/PlaybackEventCodec.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;
using namespace orvia::events;

class QuietGpiHost : public IGpiManagerHost
{
public:
    void ReadGlobalMessage(int32_t, const QString&) override {}
    void PlaylistTake() override {}
    void PlaylistLine(int32_t) override {}
    void Squeezeback(int32_t, uintptr_t, intptr_t) override {}
    void RunClockTimerAction(int32_t, void*, bool) override {}
    bool ActivateTransition(int32_t, int32_t, const QString&) override { return false; }
    bool OfferToWaitDialog(int32_t) override { return false; }
};

class EventProxyTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CEventPrimitive::RegisterType();
        m_scene = std::make_unique<CSceneGraph>(false);
        m_transitions.Last()->lists[QStringLiteral("Default")];
        bool create = true;
        m_node = m_scene->GetEventsNode(&create, QString());
        ASSERT_NE(m_node, nullptr);
        m_events = dynamic_cast<CEventPrimitive*>(m_node->GetPrimitive());
        ASSERT_NE(m_events, nullptr);
        m_proxy = CreateElementObject(-1, m_events, nullptr);
        ASSERT_NE(m_proxy, nullptr);
        EXPECT_STREQ(m_proxy->ClassName(), "CEventProxy");
    }
    void TearDown() override
    {
        if (m_proxy)
            m_proxy->Release();
        m_scene.reset();
        orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::Events, nullptr);
        SceneTest::TearDown();
    }
    Variant Call(const char* member, std::vector<Variant> arguments, CDispatchObject* object = nullptr)
    {
        Variant result;
        const HRESULT hr = (object ? object : m_proxy)
                               ->InvokeByName(QString::fromLatin1(member), DISPATCH_METHOD, std::move(arguments), &result);
        EXPECT_EQ(hr, S_OK) << member;
        return result;
    }
    bool Add(int32_t kind, int32_t frame) { return Call("AddEvent", {Variant::FromI4(kind), Variant::FromI4(frame)}).Bool() != 0; }
    int64_t Type() { return Call("Type", {}).Int64(); }
    int64_t Frame() { return Call("Frame", {}).Int64(); }
    bool Set(const char* name, Variant value)
    {
        return Call("SetParam", {Variant::FromString(QString::fromLatin1(name)), std::move(value)}).Bool() != 0;
    }
    Variant Get(const char* name) { return Call("GetParam", {Variant::FromString(QString::fromLatin1(name))}); }
    static Variant Text(const char* text) { return Variant::FromString(QString::fromLatin1(text)); }

    orvia::test::ListTransformEventsScope m_transitions;
    CPlaybackEventCodec m_codec;
    ScopedService<IEventChainCodec> m_codecService{&m_codec};
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_node = nullptr;
    CEventPrimitive* m_events = nullptr;
    CDispatchObject* m_proxy = nullptr;
};

TEST_F(EventProxyTest, AddEventBindsTheEventOfAKindAtAFrameAndAnUnknownKindLeavesItUnbound)
{
    EXPECT_EQ(Type(), -1);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Get("GPI.Type").Type(), VT_EMPTY);
    EXPECT_FALSE(Set("GPI.Type", Variant::FromI4(1))) << "unbound";

    EXPECT_TRUE(Add(kGpiOut, 100));
    EXPECT_EQ(Type(), kGpiOut);
    EXPECT_EQ(Frame(), 100);
    CPlaybackEvent* event = m_events->FindEventOfKind(kGpiOut, 100);
    ASSERT_NE(event, nullptr);
    Variant name;
    ASSERT_EQ(m_proxy->InvokeByName(QStringLiteral("Name"), DISPATCH_PROPERTYGET, {}, &name), S_OK);
    EXPECT_EQ(name.String(), QStringLiteral("GPI Out"));
    EXPECT_TRUE(Add(kGpiOut, 100));
    EXPECT_EQ(m_events->FindEventOfKind(kGpiOut, 100), event) << "the same event again";
    EXPECT_EQ(m_events->CountEventsAt(100), 1);

    auto* fresh = CreateElementObject(-1, m_events, nullptr);
    EXPECT_TRUE(Call("AddEvent", {Variant::FromI4(10), Variant::FromI4(100)}, fresh).Bool());
    EXPECT_EQ(Call("Type", {}, fresh).Int64(), -1);
    fresh->Release();
}

TEST_F(EventProxyTest, MoveCarriesTheSettingsAndRefusesAFrameThatHoldsTheKind)
{
    ASSERT_TRUE(Add(kActivation, 10));
    ASSERT_TRUE(Set("Add.Activation", Text("In")));
    ASSERT_TRUE(Set("add.activation", Text("Loop")));
    auto* other = CreateElementObject(-1, m_events, nullptr);
    ASSERT_TRUE(Call("AddEvent", {Variant::FromI4(kActivation), Variant::FromI4(40)}, other).Bool());
    other->Release();

    EXPECT_FALSE(Call("Move", {Variant::FromI4(40)}).Bool()) << "40 holds an activation";
    EXPECT_FALSE(Call("Move", {Variant::FromI4(10)}).Bool()) << "its own frame";
    EXPECT_EQ(Frame(), 10);
    EXPECT_TRUE(Call("Move", {Variant::FromI4(25)}).Bool());
    EXPECT_EQ(Frame(), 25);
    EXPECT_EQ(m_events->FindEventOfKind(kActivation, 10), nullptr);
    EXPECT_EQ(Get("Activation").String(), QStringLiteral("In?Loop?"));
}

TEST_F(EventProxyTest, ActivationListsTakeEachNameOnceAndDropOneWherever)
{
    ASSERT_TRUE(Add(kActivation, 5));
    EXPECT_EQ(Get("activation").String(), QString());
    EXPECT_TRUE(Set("Add.Activation", Text("A")));
    EXPECT_FALSE(Set("Add.Activation", Text("A")));
    EXPECT_EQ(Get("activation").String(), QStringLiteral("A?"));
    EXPECT_TRUE(Set("Add.Activation", Text("a"))) << "names are compared with regard to case";
    EXPECT_TRUE(Set("Add.Activation", Text("B")));
    EXPECT_TRUE(Set("Del.Activation", Text("a")));
    EXPECT_EQ(Get("Transitions").String(), QStringLiteral("A?B?"));
    EXPECT_FALSE(Set("Del.Activation", Text("Z")));
    EXPECT_FALSE(Set("Add.Activation", Variant::FromI4(3))) << "a name must be a text";
    Variant text = Text("C");
    EXPECT_FALSE(Set("Add.Activation", Variant::FromByRef(&text))) << "passed by value only";
    EXPECT_FALSE(Set("Remove", Text("A"))) << "unknown name";
}

TEST_F(EventProxyTest, SaveAsOffsetTakesOnlyTheSmallIntegerOfAScriptLiteral)
{
    ASSERT_TRUE(Add(kSaveAsActivation, 5));
    auto* saveAs = dynamic_cast<CPBESaveAsActivation*>(m_events->FindEventOfKind(kSaveAsActivation, 5));
    ASSERT_NE(saveAs, nullptr);
    EXPECT_TRUE(Set("Set.Offset", Variant::FromI2(12)));
    EXPECT_FLOAT_EQ(saveAs->GetHold(), 12.0F);
    EXPECT_FALSE(Set("Set.Offset", Variant::FromI4(20)));
    EXPECT_TRUE(Set("Set.Offset", Variant::FromI2(-4))) << "accepted, offset kept";
    EXPECT_FLOAT_EQ(saveAs->GetHold(), 12.0F);
    EXPECT_EQ(Get("Offset").Int64(), 12);
    EXPECT_TRUE(Set("Add.Activation", Text("Out")));
    EXPECT_EQ(Get("transition").String(), QStringLiteral("Out?"));
}

TEST_F(EventProxyTest, ExternalActivationPatternsNeedTheirTextAndAMatchType)
{
    ASSERT_TRUE(Add(kGlobalActivation, 3));
    EXPECT_FALSE(Get("effect").Bool());
    EXPECT_FALSE(Set("pattern.description", Text("Contains"))) << "no description yet";
    EXPECT_TRUE(Set("Description", Text("News")));
    EXPECT_TRUE(Set("Pattern.Description", Text("Contains")));
    EXPECT_EQ(Get("pattern.description").Int64(), 3);
    EXPECT_TRUE(Set("transition", Text("In")));
    EXPECT_FALSE(Set("pattern.transition", Variant::FromI4(4)));
    EXPECT_TRUE(Set("pattern.transition", Variant::FromI4(2)));
    EXPECT_EQ(Get("pattern.transition").Int64(), 2);
    EXPECT_FALSE(Set("pattern.transition", Text("around")));
    EXPECT_TRUE(Set("pattern.transition", Text("BEGINS with")));
    EXPECT_EQ(Get("pattern.transition").Int64(), 1);
    EXPECT_FALSE(Set("effect", Variant()));
    EXPECT_TRUE(Set("effect", Variant::FromI4(1)));
    EXPECT_TRUE(Get("effect").Bool());
    EXPECT_EQ(Get("descriptionText").String(), QStringLiteral("News"));
}

TEST_F(EventProxyTest, AConversionThatFailsIsCaughtByTheFrameAndAnswersFalse)
{
    orvia::test::LogCapture log;
    ASSERT_TRUE(Add(kGlobalActivation, 3));
    EXPECT_FALSE(Set("effect", Text("maybe")));
    EXPECT_EQ(log.Count("KOVA", "\"CEventProxy::SetParam\" caught exception"), 1u);
}

TEST_F(EventProxyTest, FrameNotifyNetworkAndMacroSettings)
{
    ASSERT_TRUE(Add(kFrameNotify, 7));
    EXPECT_TRUE(Set("anything", Variant::FromString(QStringLiteral("42"))));
    EXPECT_EQ(Get("whatever").Int64(), 42);
    EXPECT_FALSE(Set("anything", Text("forty"))) << "a failed conversion is a refusal";

    auto* network = CreateElementObject(-1, m_events, nullptr);
    ASSERT_TRUE(Call("AddEvent", {Variant::FromI4(kNetworkActivation), Variant::FromI4(7)}, network).Bool());
    const auto setOn = [&](CDispatchObject* object, const char* name, Variant value) {
        return Call("SetParam", {Text(name), std::move(value)}, object).Bool() != 0;
    };
    const auto getOn = [&](CDispatchObject* object, const char* name) { return Call("GetParam", {Text(name)}, object); };
    EXPECT_TRUE(setOn(network, "HostName", Text("PC2")));
    EXPECT_TRUE(setOn(network, "fbtarget", Variant::FromI4(2)));
    EXPECT_EQ(getOn(network, "fbtarget").Int64(), 2);
    EXPECT_TRUE(setOn(network, "fbtarget", Text("FBALL")));
    EXPECT_EQ(getOn(network, "fbtarget").Int64(), 0);
    EXPECT_FALSE(setOn(network, "fbtarget", Variant::FromR8(1.0)));
    EXPECT_EQ(getOn(network, "hostname").String(), QStringLiteral("PC2"));
    network->Release();

    auto* macro = CreateElementObject(-1, m_events, nullptr);
    ASSERT_TRUE(Call("AddEvent", {Variant::FromI4(kMacro), Variant::FromI4(7)}, macro).Bool());
    Variant script = Text("Orvia.Stop");
    EXPECT_TRUE(setOn(macro, "MacroScript", Variant::FromByRef(&script)));
    EXPECT_EQ(getOn(macro, "x").String(), QStringLiteral("Orvia.Stop"));
    macro->Release();

    auto* timer = CreateElementObject(-1, m_events, nullptr);
    ASSERT_TRUE(Call("AddEvent", {Variant::FromI4(kTimer), Variant::FromI4(7)}, timer).Bool());
    EXPECT_EQ(getOn(timer, "x").Type(), VT_EMPTY);
    EXPECT_FALSE(setOn(timer, "x", Variant::FromI4(1)));
    timer->Release();
}

TEST_F(EventProxyTest, GpiOutPinsComeFromTheGpiManagerAndDelMinusOneRemovesTheEvent)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
    SimulatedGpiBoard board;
    board.AddSdBoard(1);
    QuietGpiHost host;
    auto manager = std::make_unique<CDialogLEGpioMgr>(&board, &host);
    ScopedService<CDialogLEGpioMgr> gpis{manager.get()};

    ASSERT_TRUE(Add(kGpiOut, 100));
    EXPECT_TRUE(Set("Add.GPIOut", Variant::FromI4(3)));
    EXPECT_TRUE(Set("Add.GPIOut", Text("7")));
    EXPECT_TRUE(Set("Add.GPIOut", Variant::FromI2(3))) << "listed once";
    EXPECT_FALSE(Set("Add.GPIOut", Variant::FromI4(99))) << "no such pin";
    EXPECT_EQ(Get("GPI.Index").String(), QStringLiteral("3,7,"));
    EXPECT_TRUE(Set("GPI.Type", Variant::FromI4(2)));
    EXPECT_EQ(Get("GPI.Type").Int64(), 2);
    EXPECT_TRUE(Set("Del.GPIOut", Variant::FromI4(3)));
    EXPECT_EQ(Get("index").String(), QStringLiteral("7,"));

    EXPECT_TRUE(Set("Del.GPIOut", Variant::FromI4(-1)));
    EXPECT_EQ(Type(), -1);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(m_events->FindEventOfKind(kGpiOut, 100), nullptr);
    manager.reset();
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CDialogLEGpioMgr::kConfigKey);
}

TEST_F(EventProxyTest, AProxyWhoseEventWasRemovedElsewhereIsUnbound)
{
    ASSERT_TRUE(Add(kMacro, 30));
    ASSERT_TRUE(m_events->RemoveEventAtFrame(kMacro, 30));
    EXPECT_EQ(Type(), -1);
    EXPECT_FALSE(Set("script", Text("x")));
    EXPECT_EQ(Get("script").Type(), VT_EMPTY);
    EXPECT_FALSE(Call("Move", {Variant::FromI4(31)}).Bool());
}

TEST_F(EventProxyTest, AProxyWhoseEventsNodeIsGoneIsUnboundAndRefusesEverything)
{
    ASSERT_TRUE(Add(kMacro, 30));
    m_scene->RemoveNode(m_node, true, false);
    EXPECT_EQ(Type(), -1);
    EXPECT_EQ(Frame(), -1);
    EXPECT_FALSE(Set("script", Text("x")));
    EXPECT_TRUE(Add(kMacro, 31)) << "TRUE in every case";
    EXPECT_EQ(Type(), -1);
}

TEST_F(EventProxyTest, TheScenesNewEventMakesAnEventsNodeWithAnUnboundProxy)
{
    auto* sceneProxy = new CSceneProxy(*m_scene);
    orvia::test::LogCapture log;
    CDispatchObject* made = DispatchOf(Call("NewEvent", {Text("Default")}, sceneProxy));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->ClassName(), "CEventProxy");
    EXPECT_EQ(Call("Type", {}, made).Int64(), -1);
    EXPECT_TRUE(Call("AddEvent", {Variant::FromI4(kActivation), Variant::FromI4(12)}, made).Bool());
    EXPECT_EQ(Call("Type", {}, made).Int64(), kActivation);
    EXPECT_EQ(m_scene->FindNodeW(QStringLiteral("Event 2"), nullptr) != nullptr, true);
    EXPECT_EQ(m_events->FindEventOfKind(kActivation, 12), nullptr) << "on the new node, not the first";
    const std::vector<std::string> lines = log.Lines("KOVA");
    bool entry = false;
    for (const std::string& line : lines)
        entry = entry || (line.find("CSceneProxy::NewEvent(this:") != std::string::npos && line.back() != ')');
    EXPECT_TRUE(entry);
    made->Release();
    sceneProxy->Release();
}

} // namespace
