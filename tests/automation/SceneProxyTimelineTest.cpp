// The scene proxy's pauses, loops, timeline copy and timing: a pause made
// with a time code, the events node made for it, a loop without end, loops
// that meet, paste before and after a copy, the scene's length and its
// re-timing, and the masking mode's crossing of mode 4.

#include "automation/sceneproxy/SceneProxy.h"
#include "events/EventPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

Variant TimelineCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {},
                     uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
    return result;
}

class SceneTimeline : public orvia::test::SceneTest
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

    CNode* Events() { return m_scene->GetEventsNode(); }
    double KeyAt(int32_t attribute, int32_t frame)
    {
        double value = -1.0;
        EXPECT_TRUE(Events()->GetKey(attribute, frame, &value, nullptr, nullptr)) << attribute << " at " << frame;
        return value;
    }

    orvia::test::FakeSceneDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_node = nullptr;
    CSceneProxy* m_proxy = nullptr;
};

TEST_F(SceneTimeline, APauseWithATimeCodeMakesTheEventsNodeAndTellsTheViews)
{
    ASSERT_EQ(Events(), nullptr);
    m_document.viewUpdates.clear();
    EXPECT_TRUE(TimelineCall(*m_proxy, "AddPause", {Variant::FromI4(40), Variant::FromI2(2),
                                                    Variant::FromString(QStringLiteral("1:00"))})
                    .Int64());
    ASSERT_NE(Events(), nullptr);
    EXPECT_DOUBLE_EQ(KeyAt(attr::PauseEnabled, 40), 5.0);
    EXPECT_DOUBLE_EQ(KeyAt(attr::PauseType, 40), 2.0);
    EXPECT_DOUBLE_EQ(KeyAt(attr::PauseTimeout, 40), 30.0);
    // The three key hints, then the new node's.
    std::vector<uint32_t> hints = m_document.Hints();
    ASSERT_GE(hints.size(), 4u);
    hints.erase(hints.begin(), hints.end() - 4);
    EXPECT_EQ(hints, (std::vector<uint32_t>{0x15000B, 0x16000B, 0x17000B, 4}));
    // A number is frames; a second pause makes no node.
    m_document.viewUpdates.clear();
    EXPECT_TRUE(m_proxy->AddPause(50, 1, Variant::FromI4(45)));
    EXPECT_DOUBLE_EQ(KeyAt(attr::PauseTimeout, 50), 45.0);
    EXPECT_EQ(m_document.HintCount(4), 0);
    // Beyond the events node's end it grows first.
    const int32_t end = Events()->GetEndFrame();
    EXPECT_TRUE(m_proxy->AddPause(end + 20, 1, Variant()));
    EXPECT_EQ(Events()->GetEndFrame(), end + 20);
    EXPECT_DOUBLE_EQ(KeyAt(attr::PauseTimeout, end + 20), 0.0);
}

TEST_F(SceneTimeline, LoopsWithoutEndAndLoopsThatMeetAnother)
{
    EXPECT_TRUE(TimelineCall(*m_proxy, "AddLoop", {Variant::FromI4(10), Variant::FromI4(30), Variant::FromI4(-1)}).Int64());
    const double endless = KeyAt(attr::LoopIterations, 30);
    EXPECT_EQ(std::bit_cast<uint64_t>(endless), 0x7FF0000000000000ull);
    EXPECT_DOUBLE_EQ(KeyAt(attr::LoopFrames, 30), 20.0);
    EXPECT_DOUBLE_EQ(KeyAt(attr::LoopEnabled, 30), 1.0);
    // A range that ends inside that loop but starts elsewhere is refused.
    EXPECT_FALSE(m_proxy->AddLoop(5, 20, 2));
    double value = 0.0;
    EXPECT_FALSE(Events()->GetKey(attr::LoopEnabled, 20, &value, nullptr, nullptr));
    // A start after its end adds nothing.
    EXPECT_FALSE(m_proxy->AddLoop(60, 50, 2));
    EXPECT_FALSE(Events()->GetKey(attr::LoopEnabled, 50, &value, nullptr, nullptr));
    // A loop apart from it is taken.
    EXPECT_TRUE(m_proxy->AddLoop(40, 60, 3));
    EXPECT_DOUBLE_EQ(KeyAt(attr::LoopIterations, 60), 3.0);
}

TEST_F(SceneTimeline, PasteNeedsACopyFirst)
{
    EXPECT_FALSE(TimelineCall(*m_proxy, "PasteTimeline", {Variant::FromI4(0), Variant::FromI4(0)}).Int64());
    EXPECT_FALSE(m_proxy->CopyTimeline(Variant::FromString(QStringLiteral("nobody")), Variant()));
    EXPECT_FALSE(m_proxy->CopyTimeline(Variant::FromString(QStringLiteral("Logo")), Variant::FromString(QStringLiteral("Nowhere"))));
    EXPECT_TRUE(m_proxy->CopyTimeline(Variant::FromString(QStringLiteral("Logo")), Variant()));
    EXPECT_TRUE(m_proxy->PasteTimeline(65536, 0));
}

TEST_F(SceneTimeline, TheLengthCountsFromFrameZeroAndSettingItRetimesTheScene)
{
    CTransformation* transformation = m_node->GetTransformation();
    ASSERT_NE(transformation, nullptr);
    ASSERT_TRUE(transformation->Resize(299.0f, false, true));
    ASSERT_EQ(m_node->GetEndFrame(), 299);
    EXPECT_EQ(TimelineCall(*m_proxy, "AnimationLength").Int64(), 300);
    TimelineCall(*m_proxy, "AnimationLength", {Variant::FromI4(0)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(m_proxy->GetAnimationLength(), 300);
    TimelineCall(*m_proxy, "AnimationLength", {Variant::FromI4(600)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(m_proxy->GetAnimationLength(), 600);
    EXPECT_EQ(m_node->GetEndFrame(), 599);
}

TEST_F(SceneTimeline, MaskingModeClearsMasksOnlyWhenItCrossesModeFour)
{
    CPrimitive* primitive = m_node->GetPrimitive();
    struct Case
    {
        int32_t from;
        int32_t to;
        bool masksKept;
    };
    const Case cases[] = {{4, 1, false}, {1, 4, false}, {2, 3, true}, {4, 5, true}};
    for (const Case& c : cases) {
        m_proxy->SetMaskingMode(c.from);
        primitive->SetMaskObject(true);
        TimelineCall(*m_proxy, "MaskingMode", {Variant::FromI4(c.to)}, DISPATCH_PROPERTYPUT);
        EXPECT_EQ(m_proxy->GetMaskingMode(), c.to);
        EXPECT_EQ(primitive->IsMaskObject(), c.masksKept) << c.from << " to " << c.to;
    }
}

TEST_F(SceneTimeline, TheUpdateHoldAndADetachedProxysNeutralAnswers)
{
    TimelineCall(*m_proxy, "DeferUpdates", {Variant::FromI4(-1)}, DISPATCH_PROPERTYPUT);
    EXPECT_TRUE(m_proxy->GetDeferUpdates());
    m_proxy->SetDeferUpdates(false);
    EXPECT_FALSE(m_proxy->GetDeferUpdates());
    EXPECT_FALSE(m_proxy->ApplyAutoFollow(Variant::FromBool(true)));
    // Without a canvas view the guides read as shown and a switch does nothing.
    TimelineCall(*m_proxy, "EnableGuides", {Variant::FromI4(0)}, DISPATCH_PROPERTYPUT);
    EXPECT_TRUE(TimelineCall(*m_proxy, "EnableGuides", {}, DISPATCH_PROPERTYGET).Int64() != 0);
    m_scene.reset();
    EXPECT_EQ(m_proxy->GetAnimationLength(), 0);
    EXPECT_FALSE(m_proxy->AddPause(10, 1, Variant()));
    EXPECT_FALSE(m_proxy->AddLoop(1, 2, 3));
    EXPECT_FLOAT_EQ(m_proxy->GetConvergence(), 30.0f);
    EXPECT_FLOAT_EQ(m_proxy->GetInterocularDistance(), 0.02f);
    EXPECT_EQ(m_proxy->GetMaskingMode(), 0);
    // The canvas defaults, not a failure.
    CDispatchObject* resolution = m_proxy->GetResolution();
    ASSERT_NE(resolution, nullptr);
    resolution->Release();
    EXPECT_EQ(m_proxy->GetNativeResolution(), nullptr);
}

} // namespace
