// Auto-spacing groups as scripts reach them: the element factory makes
// their proxy for type 39, whose members show the spacings as magnitudes,
// turn the alignment with the direction, take the area from any rectangle
// value, resolve the reference node in the group's scene and rename the
// group's node.

#include "automation/appproxies/AutoSpacingProxy.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/SizeProxy.h"
#include "automation/elements/ElementProxy.h"
#include "automation/elements/ElementProxyFactory.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

class AutoSpacingProxyTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_output.canvasStandard = CS::ForSize(1920, 1080);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_group = new CAutoSpacingPrimitive();
        m_node = new CNode(m_group, &m_scene, true);
        m_node->SetName(QStringLiteral("Agenda"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
        m_logo = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("Logo"), &m_scene);
        ASSERT_GE(m_scene.AddLink(m_logo, nullptr, -1, true), 0);
        m_proxy = CreateElementProxy(-1, m_group, nullptr);
        ASSERT_NE(m_proxy, nullptr);
        EXPECT_STREQ(m_proxy->ClassName(), "CAutoSpacingProxy");
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
        SceneTest::TearDown();
    }
    Variant Get(const char* name, CDispatchObject* object = nullptr)
    {
        Variant result;
        EXPECT_EQ((object ? object : m_proxy)->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYGET, {}, &result),
                  S_OK)
            << name;
        return result;
    }
    void Put(const char* name, Variant value, CDispatchObject* object = nullptr)
    {
        Variant result;
        EXPECT_EQ((object ? object : m_proxy)
                      ->InvokeByName(QString::fromLatin1(name), DISPATCH_PROPERTYPUT, {std::move(value)}, &result),
                  S_OK)
            << name;
    }

    CSpacingAreaMemory m_memory;
    ScopedService<CSpacingAreaMemory> m_memoryService{&m_memory};
    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    CAutoSpacingPrimitive* m_group = nullptr;
    CNode* m_node = nullptr;
    CNode* m_logo = nullptr;
    CElementProxy* m_proxy = nullptr;
};

TEST_F(AutoSpacingProxyTest, AVerticalGroupShowsItsNegatedSpacingsAsMagnitudes)
{
    Put("IsVertical", Variant::FromBool(true));
    m_group->SetDefaultSpacing(-20.0);
    EXPECT_DOUBLE_EQ(Get("DefaultSpacing").Real(), 20.0);
    Put("DefaultSpacing", Variant::FromR8(30.0));
    EXPECT_DOUBLE_EQ(m_group->GetDefaultSpacing(), -30.0);
    Put("MinimumSpacing", Variant::FromR8(10.0));
    EXPECT_DOUBLE_EQ(m_group->GetMinimumSpacing(), -10.0);
    EXPECT_DOUBLE_EQ(Get("MinimumSpacing").Real(), 10.0);

    Put("IsVertical", Variant::FromBool(false));
    Put("DefaultSpacing", Variant::FromR8(8.0));
    Put("MinimumSpacing", Variant::FromR8(12.0));
    EXPECT_DOUBLE_EQ(Get("DefaultSpacing").Real(), 12.0) << "a minimum beyond the default moves it";
    Put("DefaultSpacing", Variant::FromR8(4.0));
    EXPECT_DOUBLE_EQ(Get("MinimumSpacing").Real(), 4.0);
}

TEST_F(AutoSpacingProxyTest, TurningTheDirectionMovesTheAlignmentAcross)
{
    Put("IsVertical", Variant::FromBool(false));
    Put("Alignment", Variant::FromI4(2));
    Put("IsVertical", Variant::FromBool(true));
    EXPECT_EQ(Get("Alignment").Int64(), 6);
    EXPECT_TRUE(Get("IsVertical").Bool());
    Put("IsVertical", Variant::FromBool(false));
    EXPECT_EQ(Get("Alignment").Int64(), 2);
    Put("AllowOverflow", Variant::FromI4(5));
    EXPECT_TRUE(m_group->GetAllowOverflow());
}

TEST_F(AutoSpacingProxyTest, TheAreaComesFromAnyRectangleValueAndNothingElse)
{
    m_group->SetReferenceNodeName(QStringLiteral("Logo"));
    auto* integers = new CRectProxy(10, 20, 110, 220);
    Put("RegionBounds", DispatchValue(integers));
    integers->Release();
    EXPECT_EQ(m_group->GetRegionBounds(), (std::array<double, 4>{10, 110, 20, 220}));
    EXPECT_EQ(Get("ReferenceNode").String(), QString()) << "an area in pixels drops the reference";

    CDispatchObject* region = DispatchOf(Get("RegionBounds"));
    ASSERT_NE(region, nullptr);
    EXPECT_STREQ(region->ClassName(), "CDoubleRectProxy");
    EXPECT_DOUBLE_EQ(Get("Right", region).Real(), 110.0);
    Put("Left", Variant::FromR8(0.0), region);
    EXPECT_DOUBLE_EQ(m_group->GetRegionBounds()[0], 10.0) << "a copy";
    Put("RegionBounds", DispatchValue(region));
    EXPECT_DOUBLE_EQ(m_group->GetRegionBounds()[0], 0.0);
    region->Release();

    auto* floats = CFloatRectProxy::FromHorizontalFirst(1.5F, 2.5F, 3.5F, 4.5F);
    Put("RegionBounds", DispatchValue(floats));
    floats->Release();
    EXPECT_EQ(m_group->GetRegionBounds(), (std::array<double, 4>{1.5, 2.5, 3.5, 4.5}));

    auto* size = new CSizeProxy(5, 5);
    Put("RegionBounds", DispatchValue(size));
    size->Release();
    Put("RegionBounds", DispatchValue(nullptr));
    EXPECT_EQ(m_group->GetRegionBounds(), (std::array<double, 4>{1.5, 2.5, 3.5, 4.5})) << "ignored";
}

TEST_F(AutoSpacingProxyTest, TheReferenceNodeIsResolvedInTheGroupsSceneAndAnUnknownOneKeepsIt)
{
    orvia::test::LogCapture log;
    Put("ReferenceNode", Variant::FromString(QStringLiteral("Logo")));
    EXPECT_EQ(Get("ReferenceNode").String(), QStringLiteral("Logo"));
    Put("ReferenceNode", Variant::FromString(QStringLiteral("Nobody")));
    Put("ReferenceNode", Variant::FromI4(-1));
    EXPECT_EQ(Get("ReferenceNode").String(), QStringLiteral("Logo"));
    Put("ReferenceNode", Variant::FromI4(0));
    EXPECT_EQ(Get("ReferenceNode").String(), QStringLiteral("Agenda")) << "the first node of the scene";
    EXPECT_EQ(log.Count("KOVA", "Reference node not found"), 2u);
}

TEST_F(AutoSpacingProxyTest, NameRenamesTheGroupsNodeWithinTheNodesLimit)
{
    Put("Name", Variant::FromString(QString(200, QLatin1Char('n'))));
    EXPECT_EQ(m_node->GetNodeName(), QString(128, QLatin1Char('n')));
    EXPECT_EQ(Get("Name").String(), QString(128, QLatin1Char('n')));
    Put("Name", Variant::FromString(QString()));
    EXPECT_EQ(m_node->GetNodeName().size(), 128) << "an empty name is ignored";
    Put("Name", Variant::FromI4(7));
    EXPECT_EQ(m_node->GetNodeName(), QStringLiteral("7"));
    EXPECT_EQ(m_memory.GetRegionName(), QStringLiteral("7"));
}

TEST_F(AutoSpacingProxyTest, AnElementOfAnotherKindAnswersTheFallbacks)
{
    CElementProxy* logo = CreateElementProxy(-1, m_logo->GetPrimitive(), nullptr);
    ASSERT_NE(logo, nullptr);
    auto* other = new CAutoSpacingProxy(m_logo->GetPrimitive(), nullptr);
    EXPECT_TRUE(Get("IsVertical", other).Bool());
    EXPECT_TRUE(Get("AllowOverflow", other).Bool());
    EXPECT_EQ(Get("Alignment", other).Int64(), 0);
    EXPECT_EQ(DispatchOf(Get("RegionBounds", other)), nullptr);
    Put("Alignment", Variant::FromI4(5), other);
    EXPECT_EQ(Get("Alignment", other).Int64(), 0);
    other->Release();
    logo->Release();
}

} // namespace
