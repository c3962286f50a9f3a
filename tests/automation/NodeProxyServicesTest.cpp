// The node proxy's services: a content update without a node or main
// frame, the auto-hide condition by GUID or name, removed, and read as
// independent copies, and the auto-follow and hot-spot objects.

#include "automation/nodeproxy/NodeProxy.h"
#include "automation/transitionproxies/TransitionConditionProxy.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"
#include "transitions/TransitionConditionContent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia;
using namespace orvia::automation;

Variant ServicesCall(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {},
                     uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET)
{
    Variant result;
    EXPECT_EQ(object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result), S_OK) << name;
    return result;
}

class NodeServices : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        CPrimitive::SetContentConditionMaker(&CTransitionConditionContent::MakeForPrimitive);
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_document.currentScene = m_scene.get();
        m_node = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("Logo"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, 1, true), 0);
        m_proxy = dynamic_cast<CNodeProxy*>(MakeNodeProxy(*m_node, nullptr));
        ASSERT_NE(m_proxy, nullptr);
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_scene.reset();
        CPrimitive::SetContentConditionMaker(nullptr);
        SceneTest::TearDown();
    }
    const CTransitionConditionContent* Condition() const
    {
        return dynamic_cast<const CTransitionConditionContent*>(m_node->GetPrimitive()->GetContentCondition());
    }

    orvia::test::FakeSceneDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_node = nullptr;
    CNodeProxy* m_proxy = nullptr;
};

TEST_F(NodeServices, AnUpdateWithoutNodeOrMainFrameFails)
{
    orvia::test::LogCapture log;
    auto* detached = new CNodeProxy();
    const Variant answer = ServicesCall(*detached, "Update", {Variant::FromI4(1), Variant::FromI4(1), Variant::FromI4(0),
                                                              Variant::FromString(QStringLiteral("Hello"))});
    detached->Release();
    EXPECT_EQ(static_cast<uint32_t>(answer.Int64()), 0x80004003u);
    // With a node but no main frame the update fails the same way.
    EXPECT_EQ(static_cast<uint32_t>(m_proxy->Update(1, 1, 0, QStringLiteral("Hi"))), 0x80004003u);
    const auto lines = log.LevelLines("Plugin");
    int noNode = 0;
    int logo = 0;
    for (const auto& [level, text] : lines) {
        if (text.find("FAILED Cont.Update to node \"no node\" (1, 1, 0, Hello") != std::string::npos && level == 7)
            ++noNode;
        if (text.find("FAILED Cont.Update to node \"Logo\"") != std::string::npos && level == 7)
            ++logo;
    }
    EXPECT_EQ(noNode, 1);
    EXPECT_EQ(logo, 1);
}

TEST_F(NodeServices, AutoHideByGuidByNameAndRemoved)
{
    EXPECT_EQ(ServicesCall(*m_proxy, "AutoHide").Type(), VT_DISPATCH);
    EXPECT_EQ(DispatchOf(m_proxy->GetAutoHide()), nullptr);
    m_proxy->SetAutoHide(Variant::FromString(QStringLiteral("{0A1B2C3D-0000-0000-0000-000000000001}")));
    ASSERT_NE(Condition(), nullptr);
    EXPECT_TRUE(Condition()->GetMatchByObjectId());
    EXPECT_EQ(Condition()->GetNames(), "{0A1B2C3D-0000-0000-0000-000000000001}");
    m_proxy->SetAutoHide(Variant::FromString(QStringLiteral("Headline{Lower third}")));
    EXPECT_FALSE(Condition()->GetMatchByObjectId());
    // A number changes nothing; empty removes it.
    m_proxy->SetAutoHide(Variant::FromI4(4));
    EXPECT_NE(Condition(), nullptr);
    m_proxy->SetAutoHide(Variant());
    EXPECT_EQ(Condition(), nullptr);
    EXPECT_EQ(DispatchOf(m_proxy->GetAutoHide()), nullptr);
}

TEST_F(NodeServices, TwoReadsOfAutoHideAreIndependentCopies)
{
    m_proxy->SetAutoHide(Variant::FromString(QStringLiteral("Headline{Lower third}")));
    const Variant first = ServicesCall(*m_proxy, "AutoHide");
    const Variant second = m_proxy->GetAutoHide();
    CDispatchObject* one = DispatchOf(first);
    CDispatchObject* two = DispatchOf(second);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    Variant ignored;
    EXPECT_EQ(one->InvokeByName(QStringLiteral("Names"), DISPATCH_PROPERTYPUT, {Variant::FromString(QStringLiteral("Other"))},
                                &ignored),
              S_OK);
    EXPECT_EQ(ServicesCall(*one, "Names").String(), QStringLiteral("Other"));
    EXPECT_EQ(ServicesCall(*two, "Names").String(), QStringLiteral("Headline{Lower third}"));
    EXPECT_EQ(Condition()->GetNames(), "Headline{Lower third}");
    EXPECT_TRUE(dynamic_cast<CTransitionConditionProxy*>(one)->OwnsCondition());
    one->Release();
    two->Release();
}

TEST_F(NodeServices, AutoFollowAndHotSpotObjects)
{
    CDispatchObject* follow = m_proxy->GetAutoFollowSettings();
    EXPECT_NE(follow, nullptr);
    if (follow)
        follow->Release();
    // No hot-spot managers are installed here.
    EXPECT_EQ(m_proxy->GetHotSpotMgr(QString()), nullptr);
    auto* detached = new CNodeProxy();
    EXPECT_EQ(detached->GetAutoFollowSettings(), nullptr);
    EXPECT_EQ(detached->GetAutoHide().Type(), VT_EMPTY);
    EXPECT_EQ(detached->Properties(QStringLiteral("Acme")), nullptr);
    detached->Release();
}

} // namespace
