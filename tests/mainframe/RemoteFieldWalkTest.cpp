// The fields remote field data fills, in the order "VL ORDER" chooses: node
// order, or the root nodes each followed by their children (3D templates and
// what they hold left out with 2). Clocks and objects that take no value are
// never fields.

#include "mainframe/RemoteFieldWalk.h"

#include "mainframe/MainFrameTestSupport.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/SceneTestSupport.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class RemoteFieldWalkTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        CWindow2D::RegisterKinds();
        if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
            Fb(1).AddSceneToPlayMap(true, 0, true);
        scene = Fb(1).GetScene();
        // Node ids follow this order: A, T, C, K, G, then A's child AB and
        // T's child TB.
        CNode* a = AddTextWindow(*scene, "A", "a")->GetOwnerNode();
        CNode* t = Add(new TestPrimitive(ptype::Template3D), "T", nullptr);
        Add(new TestPrimitive(ptype::Image2D), "C", nullptr);
        Add(new TestPrimitive(ptype::ClockTimer), "K", nullptr);
        Add(new TestPrimitive(ptype::Group), "G", nullptr);
        Add(NewWindow(), "AB", a);
        Add(NewWindow(), "TB", t);
    }

    static CWindow2D* NewWindow()
    {
        auto* window = new CWindow2D(CWindow2D::kText);
        window->SetSize(100, 20);
        return window;
    }
    CNode* Add(CPrimitive* primitive, const char* name, CNode* parent)
    {
        auto* node = new CNode(primitive, scene, true);
        node->SetName(QString::fromLatin1(name));
        EXPECT_GE(scene->AddLink(node, parent, -1, true), 0);
        return node;
    }
    std::vector<std::string> Names(int32_t order) const
    {
        std::vector<std::string> names;
        for (CPrimitive* field : CRemoteFieldWalk::Collect(*scene, order))
            names.push_back(field->GetOwnerNode()->GetName());
        return names;
    }

    CSceneGraph* scene = nullptr;
};

TEST_F(RemoteFieldWalkTest, TheOrderFollowsVlOrder)
{
    const struct
    {
        int32_t order;
        std::vector<std::string> names;
    } cases[] = {
        {1, {"A", "T", "C", "AB", "TB"}},
        {0, {"A", "AB", "T", "TB", "C"}},
        {2, {"A", "AB", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(Names(c.order), c.names);
    }
}

// The field parse of a read walks in the stored order: with "VL ORDER" 2 the
// field data fills A, AB and C, and the 3D template's window keeps its text.
TEST_F(RemoteFieldWalkTest, TheFieldParseOfAReadTakesTheStoredOrder)
{
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VL ORDER"), 2);
    frame->SerializePreferences(true);
    ASSERT_EQ(frame->Preferences().VlOrder(), 2);
    // No remote interface is enabled here: the parse is asked for all the same.
    frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), CMainFrame::kParseEvenWhenDisabled, false);
    EXPECT_EQ(frame->UpdateTemplateFields(QByteArray("first\\second\\"), CMainFrame::kFillAll), 0);
    std::vector<std::string> texts = TextWindowTexts(scene);
    // Text windows in node order: A, AB, TB.
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", ""}));
}

// A message whose only text object is a clock gives no fields, in any order.
TEST_F(RemoteFieldWalkTest, AClockOnlyMessageGivesNoFields)
{
    CSceneGraph clockOnly(false);
    auto* clock = new CNode(new TestPrimitive(ptype::ClockTimer), &clockOnly, true);
    clock->SetName(QStringLiteral("K"));
    ASSERT_GE(clockOnly.AddLink(clock, nullptr, -1, true), 0);
    for (const int32_t order : {0, 1, 2}) {
        SCOPED_TRACE(order);
        EXPECT_TRUE(CRemoteFieldWalk::Collect(clockOnly, order).empty());
    }
}

// A disabled remote interface collects no fields unless the parse is asked
// for all the same (a template data read asks): the update after it fills
// nothing.
TEST_F(RemoteFieldWalkTest, ADisabledInterfaceCollectsNoFieldsUnlessAskedToAllTheSame)
{
    const std::vector<std::string> before = TextWindowTexts(scene);
    for (const int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(frame->ParseRemoteFields(QStringLiteral("/messages/00000042.orv"), mode, true), 0);
        EXPECT_EQ(frame->UpdateTemplateFields(QByteArray("first\\second\\"), CMainFrame::kFillAll), 0);
        EXPECT_EQ(TextWindowTexts(scene), before);
    }
    EXPECT_NE(before.front(), "first");
}

} // namespace
} // namespace orvia::test
