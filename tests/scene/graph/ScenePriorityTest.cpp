// Priority moves: renumbering between the two nodes, cameras and the global
// light keeping their place, siblings keeping their parent, the id-keyed
// registries following, and the recorded macro line.

#include "support/scene/SceneTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::MakeLightNode;
using orvia::test::MakeNode;

class ScenePriority : public orvia::test::SceneTest
{
protected:
    CNode* Add(const QString& name, int32_t id, CNode* parent = nullptr, int32_t type = ptype::Image2D)
    {
        CNode* node = MakeNode(type, name);
        EXPECT_EQ(m_scene.AddLink(node, parent, id, false), id);
        return node;
    }
    // "name:id" of every node in id order.
    std::string Order() const
    {
        std::string text;
        for (CNode* node = m_scene.GetNextNode(nullptr); node; node = m_scene.GetNextNode(node)) {
            text += (text.empty() ? "" : " ") + node->GetName() + ":" + std::to_string(node->GetId());
        }
        return text;
    }

    CSceneGraph m_scene{false};
};

TEST_F(ScenePriority, NodesBetweenMoveTowardsTheOldId)
{
    struct Case
    {
        std::vector<std::string> names; // at ids 1, 2, ...
        std::string moved;
        std::string target;
        std::string expected;
    };
    const Case cases[] = {
        {{"A", "X", "Y", "B"}, "A", "B", "X:1 Y:2 B:3 A:4"},
        {{"B", "X", "A"}, "A", "B", "A:1 B:2 X:3"},
        {{"A", "B"}, "A", "B", "B:1 A:2"},
        {{"A", "X", "B", "Y"}, "A", "B", "X:1 B:2 A:3 Y:4"},
    };
    for (const Case& c : cases) {
        CSceneGraph scene(false);
        std::map<std::string, CNode*> byName;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            CNode* node = MakeNode(ptype::Image2D, QString::fromStdString(c.names[i]));
            ASSERT_EQ(scene.AddLink(node, nullptr, static_cast<int32_t>(i + 1), false), static_cast<int32_t>(i + 1));
            byName[c.names[i]] = node;
        }
        EXPECT_TRUE(scene.SwapPriority(byName[c.moved], byName[c.target]));
        std::string order;
        for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
            order += (order.empty() ? "" : " ") + node->GetName() + ":" + std::to_string(node->GetId());
            EXPECT_EQ(scene.GetNodeById(node->GetId()), node) << "the node map is keyed by the new ids";
        }
        EXPECT_EQ(order, c.expected) << c.moved << " to " << c.target;
    }
}

TEST_F(ScenePriority, MissingSameAndForeignNodes)
{
    CNode* a = Add("A", 1);
    Add("B", 2);
    CSceneGraph other(false);
    CNode* foreign = MakeNode(ptype::Image2D, "F");
    ASSERT_EQ(other.AddLink(foreign, nullptr, 3, false), 3);

    EXPECT_FALSE(m_scene.SwapPriority(nullptr, a));
    EXPECT_FALSE(m_scene.SwapPriority(a, nullptr));
    EXPECT_FALSE(m_scene.SwapPriority(a, foreign));
    EXPECT_TRUE(m_scene.SwapPriority(a, a));
    EXPECT_EQ(Order(), "A:1 B:2");
}

TEST_F(ScenePriority, CamerasAndTheGlobalLightKeepTheirPlace)
{
    CNode* light = MakeLightNode(0, "Global Light");
    ASSERT_EQ(m_scene.AddLink(light, nullptr, 1, false), 1);
    CNode* camera = Add("Camera", 2, nullptr, ptype::PerspectiveCamera);
    CNode* x = Add("X", 3);
    CNode* a = Add("A", 4);

    EXPECT_FALSE(m_scene.SwapPriority(light, x)) << "the global light does not move";
    EXPECT_FALSE(m_scene.SwapPriority(camera, x)) << "nor does the camera";
    // Moving to the camera moves to the first node after it that may move.
    EXPECT_TRUE(m_scene.SwapPriority(a, camera));
    EXPECT_EQ(Order(), "Global Light:1 Camera:2 A:3 X:4");
    // Reaching the moved node itself: nothing to do, and that is success.
    EXPECT_TRUE(m_scene.SwapPriority(a, light));
    EXPECT_EQ(Order(), "Global Light:1 Camera:2 A:3 X:4");
    // Nothing that may move after the fixed nodes.
    CSceneGraph tail(false);
    CNode* first = MakeNode(ptype::Image2D, "First");
    CNode* lastCamera = MakeNode(ptype::OrthographicCamera, "Cam");
    ASSERT_EQ(tail.AddLink(first, nullptr, 1, false), 1);
    ASSERT_EQ(tail.AddLink(lastCamera, nullptr, 2, false), 2);
    EXPECT_FALSE(tail.SwapPriority(first, lastCamera));
}

TEST_F(ScenePriority, SiblingsStayWithTheirParent)
{
    CNode* group = Add("Group", 1, nullptr, ptype::Group);
    CNode* a = Add("A", 2, group);
    CNode* b = Add("B", 3, group);
    CNode* c = Add("C", 4, group);
    ASSERT_EQ(group->GetChildCount(), 3);

    ASSERT_TRUE(m_scene.SwapPriority(a, c));
    EXPECT_EQ(Order(), "Group:1 B:2 C:3 A:4");
    // Every child is still held by its parent, under its new id, once.
    EXPECT_EQ(group->GetChildCount(), 3);
    std::vector<CNode*> children;
    for (CNode* child = group->GetNextChild(nullptr); child; child = group->GetNextChild(child)) {
        children.push_back(child);
        EXPECT_EQ(child->GetParent(), group);
    }
    EXPECT_EQ(children, (std::vector<CNode*>{b, c, a}));
    EXPECT_GE(a->GetRefCount(), 2) << "scene and parent still hold the node";

    ASSERT_TRUE(m_scene.SwapPriority(a, b));
    EXPECT_EQ(Order(), "Group:1 A:2 B:3 C:4");
    EXPECT_EQ(group->GetChildCount(), 3);
}

TEST_F(ScenePriority, RegistriesFollowTheNewIds)
{
    CNode* a = Add("A", 1);
    CNode* x = Add("X", 2);
    CNode* b = Add("B", 3);
    for (CNode* node : {a, x, b}) {
        ASSERT_TRUE(m_scene.AddTimelineNode(node));
    }
    ASSERT_TRUE(m_scene.IsInRenderSet(a));

    ASSERT_TRUE(m_scene.SwapPriority(a, b));
    for (CNode* node : {a, x, b}) {
        EXPECT_TRUE(m_scene.IsNodeInTimeline(node)) << node->GetName();
        EXPECT_TRUE(m_scene.IsInRenderSet(node)) << node->GetName();
    }
    // The timeline walk now meets the nodes in their new order.
    EXPECT_EQ(m_scene.GetNextTimelineNode(nullptr), x);
    EXPECT_EQ(m_scene.GetNextTimelineNode(x), b);
    EXPECT_EQ(m_scene.GetNextTimelineNode(b), a);
    EXPECT_EQ(m_scene.GetNextNodeInSet(nullptr, nullptr), x);
    // A removal after the move finds each node under its new id.
    m_scene.RemoveNode(x, true, false);
    EXPECT_EQ(Order(), "B:2 A:3");
    EXPECT_EQ(m_scene.GetNextTimelineNode(nullptr), b);
}

class LineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool recording = true;
    std::vector<QString> lines;
};

TEST_F(ScenePriority, MacroLineQuotesTheNames)
{
    CNode* a = Add("Title \"Main\"", 1);
    CNode* b = Add("Line\r\nTwo", 2);
    EXPECT_EQ(CSceneGraph::SwapPriorityMacroLine(*a, *b),
              "ActiveCanvas.Scene.SwapPriority \"Title \"\"Main\"\"\",\"Line\" & Chr(13) & \"\" & Chr(10) & \"Two\"");

    EXPECT_FALSE(CSceneGraph::RecordSwapPriority(*a, *b)) << "no recorder";
    LineRecorder recorder;
    {
        orvia::ScopedService<orvia::IMacroRecorder> installed(&recorder);
        recorder.recording = false;
        EXPECT_FALSE(CSceneGraph::RecordSwapPriority(*a, *b));
        recorder.recording = true;
        CNode* plain = Add("Plain", 3);
        EXPECT_TRUE(CSceneGraph::RecordSwapPriority(*plain, *a));
    }
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], "ActiveCanvas.Scene.SwapPriority \"Plain\",\"Title \"\"Main\"\"\"");
}

} // namespace
