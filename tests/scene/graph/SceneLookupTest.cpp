// Finding nodes: by name (ignoring case), tag and label (exactly), by GUID
// with and without braces, and walking them in id order or in the order of a
// named transform.

#include "support/scene/SceneTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::ListTransformEvents;
using orvia::test::ListTransformEventsScope;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

class SceneLookup : public orvia::test::SceneTest
{
protected:
    CNode* Add(const QString& name, int32_t type = ptype::Image2D)
    {
        CNode* node = MakeNode(type, name);
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        return node;
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene = std::make_unique<CSceneGraph>(false);
    }
    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }

    std::unique_ptr<CSceneGraph> m_scene;
};

TEST_F(SceneLookup, FindByNameIgnoresCase)
{
    CNode* first = Add("Title");
    CNode* second = Add("Other");
    CNode* third = Add("TITLE");
    EXPECT_EQ(m_scene->FindNode("title", nullptr), first);
    EXPECT_EQ(m_scene->FindNode("title", first), third);
    EXPECT_EQ(m_scene->FindNode("title", third), nullptr); // never wraps round
    EXPECT_EQ(m_scene->FindNodeW("oTHER", nullptr), second);
    EXPECT_EQ(m_scene->FindNode("missing", nullptr), nullptr);
    CNode* stranger = MakeNode(ptype::Image2D, "Title");
    stranger->AddRef();
    EXPECT_EQ(m_scene->FindNode("Title", stranger), nullptr); // an unknown start node
    stranger->Release();

    CNode* named = MakeNode(ptype::Image2D, "Node 9");
    named->GetPrimitive()->SetObjectName("Lower Third");
    ASSERT_GE(m_scene->AddLink(named, nullptr, -1, false), 0);
    EXPECT_EQ(m_scene->FindNode("lower third", nullptr), named);
}

TEST_F(SceneLookup, TagsAndLabelsMatchExactly)
{
    CNode* a = Add("A");
    CNode* b = Add("B");
    CNode* c = Add("C");
    a->SetTag("News");
    b->SetTag("news");
    EXPECT_EQ(m_scene->FindNodeByTag("news", nullptr), b);
    EXPECT_EQ(m_scene->FindNodeByTag("News", nullptr), a);
    EXPECT_EQ(m_scene->FindNodeByTag("News", a), nullptr);
    EXPECT_EQ(m_scene->FindNodeByTag("", nullptr), c); // the first without a tag

    EXPECT_EQ(m_scene->FindNodeByLabel(b->GetLabel()), b);
    std::string lower = b->GetLabel();
    for (char& ch : lower) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    EXPECT_EQ(m_scene->FindNodeByLabel(lower), nullptr);
    EXPECT_EQ(m_scene->FindNodeByLabel(""), nullptr);
    EXPECT_TRUE(m_scene->AddToLabelMap(b));
    EXPECT_EQ(m_scene->LookupLabel(b->GetLabel()), b);
}

TEST_F(SceneLookup, GuidsWithAndWithoutBraces)
{
    Add("A");
    CNode* keyed = Add("Keyed");
    const QString guid = QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    keyed->GetPrimitive()->SetPropertyKey(guid);
    for (const QString& text : {guid, QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA"),
                                QStringLiteral("{6b29fc40-ca47-1067-b31d-00dd010662da}")}) {
        EXPECT_EQ(m_scene->FindByGuid(text), keyed->GetPrimitive()) << text.toStdString();
    }
    EXPECT_EQ(m_scene->FindByGuid(QStringLiteral("{00000000-0000-0000-0000-000000000000}")), nullptr);
    EXPECT_TRUE(keyed->MatchesName(guid.toLower()));
}

TEST_F(SceneLookup, WalkingInTransformOrder)
{
    ListTransformEventsScope scope;
    m_scene = std::make_unique<CSceneGraph>(false);
    ListTransformEvents* events = scope.Last();
    ASSERT_NE(events, nullptr);
    CNode* a = Add("A");
    CNode* b = Add("B");
    CNode* c = Add("C");
    // Every node joined "Default" as it was added.
    EXPECT_EQ(events->lists["Default"], (std::vector<CNode*>{a, b, c}));
    ASSERT_TRUE(c->AddTransformation("Update In", true, nullptr, -1));
    ASSERT_TRUE(a->AddTransformation("Update In", true, nullptr, -1));

    const auto walk = [&](const QString* name) {
        std::string out;
        for (CNode* n = m_scene->GetNextNodeInTransform(nullptr, name); n; n = m_scene->GetNextNodeInTransform(n, name)) {
            out += n->GetName();
        }
        return out;
    };
    const QString update = QStringLiteral("Update In");
    const QString fallback = QStringLiteral("Effect Out");
    const QString standard = QStringLiteral("Default");
    EXPECT_EQ(walk(&update), "CA");     // the order in which they joined
    EXPECT_EQ(walk(nullptr), "ABC");    // id order
    EXPECT_EQ(walk(&standard), "ABC");  // "Default" always walks the node map
    EXPECT_EQ(walk(&fallback), "ABC");  // no such event: the node map
    EXPECT_EQ(m_scene->GetNextNodeInSet(nullptr, &fallback), nullptr);
    EXPECT_EQ(m_scene->GetNextNodeInSet(nullptr, &update), c);
    EXPECT_EQ(m_scene->GetNextNodeInSet(nullptr, nullptr), a);
    EXPECT_EQ(m_scene->GetPrevNodeInSet(nullptr), c);

    // A removed node leaves the transforms' lists.
    m_scene->RemoveNode(c, false, false);
    EXPECT_EQ(walk(&update), "A");
}

TEST_F(SceneLookup, NamePrefixesCountCaseSensitively)
{
    Add("Clock 1");
    Add("Clockwork");
    Add("clock 2");
    EXPECT_EQ(m_scene->CountNodesWithNamePrefix("Clock"), 2);
    EXPECT_EQ(m_scene->CountNodesWithNamePrefix(""), 3);
}

TEST_F(SceneLookup, SplitQualifiedNames)
{
    struct Case
    {
        QStringList names;
        const char* prefix;
        const char* suffix;
    };
    const Case cases[] = {
        {{"ns:item:x", "ignored"}, "ns:item", "x"},
        {{"item"}, "", "item"},
        {{":x"}, "", "x"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        QString prefix = "p";
        QString suffix = "s";
        CSceneGraph::SplitQualifiedName(c.names, prefix, suffix);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(suffix, c.suffix);
    }
}

TEST_F(SceneLookup, TypedWalks)
{
    CNode* text = Add("Text", ptype::TextWindow);
    Add("Image");
    CNode* t3d = Add("Template", ptype::Template3D);
    CNode* flip = Add("Flip", ptype::Flipbook);
    EXPECT_EQ(m_scene->GetNextTextWindow(nullptr, false), text->GetPrimitive());
    EXPECT_EQ(m_scene->GetNextTextWindow(text->GetPrimitive(), false), nullptr);
    EXPECT_EQ(m_scene->GetNext3DTemplate(nullptr, true), t3d->GetPrimitive());
    EXPECT_EQ(m_scene->GetFlipbook(0), flip->GetPrimitive());
    EXPECT_EQ(m_scene->GetFlipbook(1), nullptr);
    EXPECT_EQ(m_scene->CountShownFlipbooks(), 1);

    CNode* group = Add("Group", ptype::AutoSpacingGroup);
    ASSERT_TRUE(group->AddChild(flip));
    EXPECT_EQ(m_scene->FindAutoSpacingAncestor(flip), group->GetPrimitive());
    EXPECT_EQ(m_scene->FindAutoSpacingAncestor(text), nullptr);
    EXPECT_EQ(m_scene->FindAutoSpacingAncestor(nullptr), nullptr);
}

TEST_F(SceneLookup, StaticAnswerIsCachedUntilRecomputed)
{
    CNode* node = Add("Still");
    EXPECT_TRUE(m_scene->IsStatic(true));
    ASSERT_TRUE(node->SetKeyFrame(0, 20, 5.0, 0, 1, nullptr, false));
    EXPECT_TRUE(m_scene->IsStatic(false)); // cached
    EXPECT_FALSE(m_scene->IsStatic(true));
    EXPECT_EQ(m_scene->GetCachedAnimationLength(true), 150);
}

TEST_F(SceneLookup, QueuedNames)
{
    m_scene->QueueName("Headline");
    m_scene->QueueName("Headline");
    EXPECT_TRUE(m_scene->IsNameQueued("Headline"));
    EXPECT_FALSE(m_scene->IsNameQueued("headline"));
    m_scene->Clear(4);
    EXPECT_FALSE(m_scene->IsNameQueued("Headline"));
}

} // namespace
