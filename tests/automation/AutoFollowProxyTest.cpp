// A node's auto-follow settings as scripts edit them through the proxy's
// member table: the fallbacks of a node without settings, one field changed
// at a time on a copy handed back to the node, the reference node resolved
// in the node's scene, the update timing counted in frames of the output
// standard, and a proxy that outlives its node.

#include "automation/appproxies/AutoFollowProxy.h"
#include "gl/CS.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class AutoFollowProxyTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_saved = CPrimitive().GetOutputRect();
        m_follower = Add("Lower third");
        m_reference = Add("Strap");
        m_proxy = new CAutoFollowProxy(m_follower);
    }
    void TearDown() override
    {
        m_proxy->Release();
        CPrimitive::SetDefaultOutputRect(m_saved);
        SceneTest::TearDown();
    }
    CNode* Add(const char* name)
    {
        CNode* node = orvia::test::MakeNode(ptype::Image2D, QString::fromLatin1(name), &m_scene);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    Variant Get(const char* name)
    {
        Variant result;
        EXPECT_EQ(m_proxy->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result), S_OK) << name;
        return result;
    }
    void Put(const char* name, Variant value)
    {
        Variant result;
        EXPECT_EQ(m_proxy->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, &result),
                  S_OK)
            << name;
    }
    static void UseFrameRate(float rate) { CPrimitive::SetDefaultOutputRect(CS(1920, 1080, 1.0, rate)); }

    CSceneGraph m_scene{false};
    CS m_saved;
    CNode* m_follower = nullptr;
    CNode* m_reference = nullptr;
    CDispatchObject* m_proxy = nullptr;
};

TEST_F(AutoFollowProxyTest, ANodeWithoutSettingsAnswersTheFallbacksAndTheFirstSetterMakesThem)
{
    EXPECT_EQ(Get("ConnectX").Int64(), -1);
    EXPECT_EQ(Get("ReferenceAnchorZ").Int64(), -1);
    EXPECT_FALSE(Get("ScaleY").Bool());
    EXPECT_EQ(Get("UpdateTimingMode").Int64(), 0);
    EXPECT_DOUBLE_EQ(Get("PositionOffsetX").Real(), 0.0);
    EXPECT_EQ(Get("ReferenceNode").String(), QString());
    EXPECT_EQ(Get("UpdateTimingValue").Type(), VT_EMPTY);
    ASSERT_EQ(m_follower->GetAutoFollowSettings(), nullptr);

    Put("PositionOffsetX", Variant::FromR8(5.0));
    const CAutoFollowSettings* settings = m_follower->GetAutoFollowSettings();
    ASSERT_NE(settings, nullptr);
    CAutoFollowSettings expected;
    expected.offset[0] = 5.0;
    EXPECT_EQ(*settings, expected) << "the start values with the one change";
    EXPECT_EQ(m_scene.GetAutoFollowCount(), 0) << "an empty reference builds no list";
}

TEST_F(AutoFollowProxyTest, EachMemberReachesItsOwnFieldAndTwoProxiesShareTheNodesSettings)
{
    struct Case
    {
        const char* name;
        Variant value;
    };
    const Case cases[] = {
        {"ConnectY", Variant::FromI4(2)},          {"ConnectZ", Variant::FromI4(3)},
        {"PositionOffsetY", Variant::FromR8(-4)},  {"PositionOffsetZ", Variant::FromR8(1.5)},
        {"ReferenceAnchorX", Variant::FromI4(1)},  {"ScaleX", Variant::FromI4(7)},
        {"ScalePaddingZ", Variant::FromR8(12.0)},  {"UpdateTimingMode", Variant::FromI4(1)},
    };
    for (const Case& c : cases)
        Put(c.name, c.value);
    const CAutoFollowSettings& s = *m_follower->GetAutoFollowSettings();
    EXPECT_EQ(s.connect[1], 2);
    EXPECT_EQ(s.connect[2], 3);
    EXPECT_DOUBLE_EQ(s.offset[1], -4.0);
    EXPECT_DOUBLE_EQ(s.offset[2], 1.5);
    EXPECT_EQ(s.anchor[0], 1);
    EXPECT_TRUE(s.scale[0]);
    EXPECT_FALSE(s.scale[1]);
    EXPECT_DOUBLE_EQ(s.scalePadding[2], 12.0);
    EXPECT_EQ(s.updateTimingMode, 1);

    auto* other = new CAutoFollowProxy(m_follower);
    Variant connect;
    ASSERT_EQ(other->InvokeByName(QStringLiteral("ConnectY"), DISPATCH_PROPERTYGET, {}, &connect), S_OK);
    EXPECT_EQ(connect.Int64(), 2);
    EXPECT_TRUE(Get("ScaleX").Bool());
    other->Release();
}

TEST_F(AutoFollowProxyTest, TheReferenceIsTheFoundNodesLabelAndAnUnknownOneClearsIt)
{
    orvia::test::LogCapture log;
    Put("ReferenceNode", Variant::FromString(QStringLiteral("Strap")));
    const QString label = QString::fromStdString(m_reference->GetDescription(false));
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(Get("ReferenceNode").String(), label) << "the stored text, not the name given";
    EXPECT_EQ(m_follower->GetAutoFollowSettings()->referenceKind, CAutoFollowSettings::kKindGuid);
    EXPECT_EQ(m_follower->GetAutoFollowTarget(), m_reference) << "the scene resolves the stored reference";

    Put("ReferenceNode", Variant::FromString(QStringLiteral("Nobody")));
    EXPECT_EQ(Get("ReferenceNode").String(), QString());
    Put("ReferenceNode", Variant::FromI4(1)); // the second node of the scene's order
    EXPECT_EQ(Get("ReferenceNode").String(), label);
    Put("ReferenceNode", Variant::FromR8(1.0));
    EXPECT_EQ(Get("ReferenceNode").String(), QString());
    EXPECT_EQ(log.Count("KOVA", "Reference node not found or being cleared"), 2u);
}

TEST_F(AutoFollowProxyTest, TimingInFramesCountsWholeFramesOfTheOutputStandard)
{
    UseFrameRate(25.0F);
    struct Case
    {
        Variant value;
        double frames;
    };
    const Case cases[] = {
        {Variant::FromString(QStringLiteral("10")), 10},   {Variant::FromString(QStringLiteral("2:10")), 60},
        {Variant::FromString(QStringLiteral("1:00:00")), 1500}, {Variant::FromI4(40), 40},
        {Variant::FromR8(2.5), 0},                          {Variant::FromString(QStringLiteral("none")), 0},
    };
    for (const Case& c : cases) {
        Put("UpdateTimingValue", c.value);
        EXPECT_DOUBLE_EQ(Get("UpdateTimingValue").Real(), c.frames) << c.value.String().toStdString();
    }
    UseFrameRate(29.97F);
    Put("UpdateTimingValue", Variant::FromString(QStringLiteral("1:00")));
    EXPECT_DOUBLE_EQ(Get("UpdateTimingValue").Real(), 29.0);
}

TEST_F(AutoFollowProxyTest, TimingAsASpeedTakesAnyNumberAndKeepsTheValueForText)
{
    Put("UpdateTimingMode", Variant::FromI4(1));
    Put("UpdateTimingValue", Variant::FromR8(2.5));
    EXPECT_DOUBLE_EQ(Get("UpdateTimingValue").Real(), 2.5);
    Put("UpdateTimingValue", Variant::FromString(QStringLiteral("fast")));
    EXPECT_DOUBLE_EQ(Get("UpdateTimingValue").Real(), 2.5);
}

TEST_F(AutoFollowProxyTest, AProxyThatOutlivesItsNodeAnswersTheFallbacksAndChangesNothing)
{
    Put("ConnectX", Variant::FromI4(1));
    ASSERT_EQ(Get("ConnectX").Int64(), 1);
    m_scene.RemoveNode(m_follower, true, false);
    EXPECT_EQ(Get("ConnectX").Int64(), -1);
    EXPECT_EQ(Get("UpdateTimingValue").Type(), VT_EMPTY);
    Put("ConnectX", Variant::FromI4(2));
    Put("ReferenceNode", Variant::FromString(QStringLiteral("Strap")));
    EXPECT_EQ(Get("ConnectX").Int64(), -1);
}

} // namespace
