// A primitive's lookups over its effects and its node's children.

#include "support/scene/SceneTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/PlainObjectEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

using NamedEffect = orvia::test::PlainObjectEffect;

TEST(PrimitiveLookups, AnEffectIsFoundByItsExactName)
{
    TestPrimitive primitive;
    EXPECT_EQ(primitive.FindObjectEffect(QStringLiteral("Glow")), nullptr) << "no effects";
    primitive.AddEffect(std::make_unique<NamedEffect>(1, QStringLiteral("Glow")));
    primitive.AddEffect(std::make_unique<NamedEffect>(2, QStringLiteral("Shadow")));
    primitive.AddEffect(std::make_unique<NamedEffect>(3, QStringLiteral("Glow")));
    const struct
    {
        const char* name;
        int32_t kind; // 0: none
    } cases[] = {{"Glow", 1}, {"Shadow", 2}, {"glow", 0}, {"Glow ", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orvia::IObjectEffect* found = primitive.FindObjectEffect(QString::fromLatin1(c.name));
        EXPECT_EQ(found ? found->GetKind() : 0, c.kind);
    }
}

class PrimitiveChildren : public orvia::test::SceneTest
{
protected:
    CSceneGraph m_scene{false};
};

TEST_F(PrimitiveChildren, EveryChildPrimitiveIsVisitedInChildOrder)
{
    CNode* group = MakeNode(0, QStringLiteral("Group"));
    ASSERT_GE(m_scene.AddLink(group, nullptr, -1, false), 0);
    std::vector<CPrimitive*> expected;
    for (const char* name : {"A", "B", "C"}) {
        CNode* child = MakeNode(0, QString::fromLatin1(name));
        ASSERT_GE(m_scene.AddLink(child, group, -1, false), 0);
        expected.push_back(child->GetPrimitive());
    }
    std::vector<CPrimitive*> visited;
    group->GetPrimitive()->ForEachChildPrimitive([&](CPrimitive& p) { visited.push_back(&p); });
    EXPECT_EQ(visited, expected);

    visited.clear();
    expected.front()->ForEachChildPrimitive([&](CPrimitive& p) { visited.push_back(&p); });
    EXPECT_TRUE(visited.empty()) << "a node without children";
    TestPrimitive loose;
    loose.ForEachChildPrimitive([&](CPrimitive& p) { visited.push_back(&p); });
    EXPECT_TRUE(visited.empty()) << "a primitive without a node";
}

} // namespace
