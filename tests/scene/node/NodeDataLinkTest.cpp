// The database links of a node's keys: which are collected (keys that
// exist, over every transformation, keys at field resolution once each) and
// how the primitive's data-source names take them.

#include "support/scene/SceneTestSupport.h"

#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::MakeNode;

class NodeDataLinks : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_node = MakeNode(ptype::Image2D, "Linked");
        m_node->AddRef();
        m_t = m_node->GetActiveTransformation();
        ASSERT_TRUE(m_t->Resize(49.0f, false, true));
    }
    void TearDown() override
    {
        m_node->Release();
        SceneTest::TearDown();
    }
    void Link(CTransformation& t, int32_t attribute, int32_t frame, const char* source)
    {
        t.GetKeyDBLink(attribute, frame, true)->text1 = QString::fromLatin1(source);
    }

    CNode* m_node = nullptr;
    CTransformation* m_t = nullptr;
};

TEST_F(NodeDataLinks, OnlyLinksOfExistingKeysAreCollected)
{
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 10, 1.0, 0));
    ASSERT_TRUE(m_t->SetKey(attr::YPosition, 20, 2.0, 0));
    Link(*m_t, attr::XPosition, 10, "Scores");
    Link(*m_t, attr::YPosition, 20, "Weather");
    Link(*m_t, attr::YPosition, 30, "Orphan"); // no key at frame 30

    auto* second = new CTransformation(0);
    ASSERT_TRUE(m_node->AddTransformationObject(QStringLiteral("Update In"), second));
    ASSERT_TRUE(second->Resize(49.0f, false, true));
    ASSERT_TRUE(second->SetKey(attr::XScale, 5, 2.0, 0));
    Link(*second, attr::XScale, 5, "Elections");

    QStringList names;
    EXPECT_EQ(m_node->CollectDBLinks(names), 3);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Elections", "Scores", "Weather"}));

    // A deleted key's link goes with it.
    ASSERT_TRUE(m_t->DeleteKey(attr::YPosition, 20, false));
    names.clear();
    EXPECT_EQ(m_node->CollectDBLinks(names), 2);
}

TEST_F(NodeDataLinks, KeysAtFieldResolutionAreWalkedOnce)
{
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 10, 1.0, 0));
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 11, 1.0, 0));
    Link(*m_t, attr::XPosition, 10, "Ten");
    Link(*m_t, attr::XPosition, 11, "Eleven");
    m_t->SetFieldMode(true);
    QStringList names;
    EXPECT_EQ(m_node->CollectDBLinks(names), 2);
}

TEST_F(NodeDataLinks, DataSourceNamesJoinAtTheHeadOnce)
{
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 10, 1.0, 0));
    ASSERT_TRUE(m_t->SetKey(attr::YPosition, 12, 1.0, 0));
    ASSERT_TRUE(m_t->SetKey(attr::ZPosition, 14, 1.0, 0));
    Link(*m_t, attr::XPosition, 10, "Scores");
    Link(*m_t, attr::YPosition, 12, "");
    Link(*m_t, attr::ZPosition, 14, "Weather");

    QStringList names{"Weather", "Before"};
    EXPECT_EQ(m_node->GetPrimitive()->GetDataSourceNames(names), 3) << "the node's count";
    EXPECT_EQ(names, (QStringList{"Scores", "Weather", "Before"})) << "empty and known names stay out";

    orvia::test::TestPrimitive alone(ptype::Image2D);
    QStringList none;
    EXPECT_EQ(alone.GetDataSourceNames(none), 0) << "no node";
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
