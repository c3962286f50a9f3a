// The change announcements of the application proxies as the views get
// them: an event's parameter or an auto-follow change tells the node's
// document (the hint argument << 16 | code) while the node's scene is the
// current one, a hot-spot change redraws the active canvas view with flags
// 16; neither happens off the user-interface thread.

#include "automation/appproxies/AutoFollowProxy.h"
#include "automation/appproxies/HotSpotMgrProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "automation/ports/ElementCanvas.h"
#include "automation/ports/HotSpots.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEventCodec.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class NoticeCanvas : public IElementCanvas
{
public:
    bool HasActiveView() const override { return true; }
    bool MakeCurrent() override { return true; }
    void ReleaseContext() override {}
    void DrawNow() override {}
    void Redraw(uint32_t flags, CPrimitive*) override { redraws.push_back(flags); }
    bool ClientRect(int32_t[4]) const override { return false; }
    bool CanvasSize(int32_t*, int32_t*) const override { return false; }
    bool DragNode(CNode&, const ElementDrag&) override { return false; }
    bool SetCanvasBackground(std::unique_ptr<CBackground>) override { return false; }
    bool ImportBackgroundImage(const QString&, int32_t) override { return false; }
    CPrimitive* CurrentBackgroundImage() const override { return nullptr; }
    bool ApplyCurrentFont(const LogFontA&, const EFFPAR&) override { return false; }
    std::vector<uint32_t> redraws;
};

// A manager that makes no hot spot: every AddHotSpot answers -1 but still
// announces.
class EmptyManager : public IHotSpotMgr
{
public:
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive; }
    int32_t Count() const override { return 0; }
    IHotSpot* GetHotSpot(int32_t) override { return nullptr; }
    int32_t AddNewHotSpot() override { return -1; }
    int32_t AddHotSpot(std::unique_ptr<IHotSpot>&) override { return -1; }
    int32_t RemoveHotSpot(int32_t position) override { return position < 0 ? position : 0; }

private:
    std::shared_ptr<LivenessToken> m_alive = LivenessToken::Make();
};

class ChangeNoticesTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        CEventPrimitive::RegisterType();
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_document.currentScene = m_scene.get();
        m_transitions.Last()->lists[QStringLiteral("Default")];
    }
    void TearDown() override
    {
        m_scene.reset();
        orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::Events, nullptr);
        SceneTest::TearDown();
    }
    static void Call(CDispatchObject* object, const char* member, std::vector<Variant> arguments,
                     uint16_t flags = DISPATCH_METHOD)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(member), flags, std::move(arguments), &result), S_OK) << member;
    }

    orvia::test::ListTransformEventsScope m_transitions;
    CPlaybackEventCodec m_codec;
    ScopedService<IEventChainCodec> m_codecService{&m_codec};
    NoticeCanvas m_canvas;
    ScopedService<IElementCanvas> m_canvasService{&m_canvas};
    orvia::test::FakeSceneDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(ChangeNoticesTest, AnEventParameterAndAnAutoFollowChangeTellTheCurrentScenesDocument)
{
    bool create = true;
    CNode* node = m_scene->GetEventsNode(&create, QString());
    ASSERT_NE(node, nullptr);
    CDispatchObject* event = CreateElementObject(-1, node->GetPrimitive(), nullptr);
    Call(event, "AddEvent", {Variant::FromI4(events::kActivation), Variant::FromI4(10)});
    m_document.viewUpdates.clear();
    Call(event, "SetParam", {Variant::FromString(QStringLiteral("Add.Activation")), Variant::FromString(QStringLiteral("In"))});
    EXPECT_EQ(m_document.HintCount((2u << 16) | 11u), 1);
    Call(event, "SetParam", {Variant::FromString(QStringLiteral("Add.Activation")), Variant::FromString(QStringLiteral("In"))});
    EXPECT_EQ(m_document.HintCount((2u << 16) | 11u), 1) << "a refused change tells nobody";

    auto* follow = new CAutoFollowProxy(node);
    Call(follow, "ConnectX", {Variant::FromI4(1)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(m_document.HintCount(13u), 1);
    std::thread other([&] { Call(follow, "ConnectY", {Variant::FromI4(1)}, DISPATCH_PROPERTYPUT); });
    other.join();
    EXPECT_EQ(m_document.HintCount(13u), 1) << "off the user-interface thread";
    EXPECT_EQ(node->GetAutoFollowSettings()->connect[1], 1) << "the change itself is made";

    CSceneGraph otherScene(false, &m_document);
    m_document.currentScene = &otherScene;
    Call(follow, "ConnectZ", {Variant::FromI4(1)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(m_document.HintCount(13u), 1) << "not the current scene";
    m_document.currentScene = m_scene.get();
    follow->Release();
    event->Release();
}

TEST_F(ChangeNoticesTest, HotSpotChangesRedrawTheCanvasViewWithTheHotSpotFlags)
{
    EmptyManager manager;
    auto* proxy = new CHotSpotMgrProxy(&manager);
    Call(proxy, "AddHotSpot", {Variant::Missing()});
    Call(proxy, "RemoveHotSpot", {Variant::FromI4(4)});
    EXPECT_EQ(m_canvas.redraws, (std::vector<uint32_t>{16, 16})) << "also when nothing changed";
    std::thread other([&] { Call(proxy, "AddHotSpot", {Variant::Missing()}); });
    other.join();
    EXPECT_EQ(m_canvas.redraws.size(), 2u);
    proxy->Release();
}

} // namespace
