// The scene's auto-follow list: references before followers, application
// of the whole list and from one node, recursion, removed nodes, the enable
// pass's order and the play preparation.

#include "support/scene/RecordingGLSceneTest.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/GLSelect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/gl/RecordingGL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace attr = orvia::attr;
using orvia::test::EventLog;
using orvia::test::TestPrimitive;

// Notes its name when the enable pass reaches it.
class EnablePrimitive : public TestPrimitive
{
public:
    EnablePrimitive(EventLog& log, std::string name) : TestPrimitive(orvia::ptype::Image2D), m_log(log), m_name(name)
    {
    }
    bool ApplyPendingVisibility() override
    {
        m_log.Note(m_name);
        return TestPrimitive::ApplyPendingVisibility();
    }

private:
    EventLog& m_log;
    std::string m_name;
};

class AutoFollowList : public orvia::test::CurrentGLSceneTest
{
protected:
    CNode* Add(const std::string& name, float width)
    {
        auto* node = new CNode(new EnablePrimitive(m_enabled, name), &m_scene, true);
        node->SetName(QString::fromStdString(name));
        const float box[6] = {0, width, 0, 10, 0, 0};
        node->GetPrimitive()->SetExtents(box);
        EXPECT_GE(m_scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    // The node follows the reference's right edge with its left edge, as keys or live.
    static CAutoFollowSettings Follow(const QString& reference, bool asKeys)
    {
        CAutoFollowSettings settings;
        settings.referenceName = reference;
        settings.referenceKind = CAutoFollowSettings::kKindName;
        settings.anchor = {2, -1, -1};
        settings.connect = {0, -1, -1};
        settings.flags = asKeys ? CNode::kSettingsAsKeys : 8u;
        return settings;
    }
    static double KeyX(CNode* node)
    {
        KeyFrame* key = node->FindTransformation("Default")->FindKey(attr::XPosition, 0);
        return key ? key->value : -1.0;
    }

    EventLog m_enabled;
    CSceneGraph m_scene{false};
};

TEST_F(AutoFollowList, BuildsReferencesBeforeFollowers)
{
    EXPECT_EQ(m_scene.GetAutoFollowCount(), 0);
    EXPECT_FALSE(m_scene.ApplyAutoFollow(0, nullptr, false)) << "no list yet";
    EXPECT_FALSE(m_scene.BuildAutoFollowList(nullptr, nullptr));
    EXPECT_FALSE(m_scene.ApplyAutoFollow(0, nullptr, false)) << "an empty list";

    CNode* third = Add("Third", 5);
    CNode* second = Add("Second", 5);
    CNode* first = Add("First", 40);
    const CAutoFollowSettings toSecond = Follow("Second", true);
    const CAutoFollowSettings toFirst = Follow("First", true);
    ASSERT_TRUE(third->SetAutoFollow(&toSecond));
    ASSERT_TRUE(second->SetAutoFollow(&toFirst));
    EXPECT_TRUE(m_scene.BuildAutoFollowList(nullptr, nullptr));
    EXPECT_EQ(m_scene.GetAutoFollowNodes(), (std::vector<CNode*>{second, third}));

    // A node without followers: nothing to apply from it.
    EXPECT_FALSE(m_scene.ApplyAutoFollow(0, third, false));
    // The first node grows: its chain is keyed again, the reference first.
    const float wider[6] = {0, 100, 0, 10, 0, 0};
    first->GetPrimitive()->SetExtents(wider);
    ASSERT_EQ(first->GetFollower(), second);
    EXPECT_TRUE(m_scene.ApplyAutoFollow(0, first, false));
    EXPECT_DOUBLE_EQ(KeyX(second), 100.0);
    EXPECT_TRUE(m_scene.ApplyAutoFollow(0, nullptr, false));
    EXPECT_DOUBLE_EQ(KeyX(third), 5.0);
}

TEST_F(AutoFollowList, MutualReferencesAreLoggedOnce)
{
    orvia::test::LogCapture log;
    CNode* a = Add("A", 10);
    CNode* b = Add("B", 20);
    const CAutoFollowSettings toB = Follow("B", true);
    const CAutoFollowSettings toA = Follow("A", true);
    const CAutoFollowSettings nobody = Follow("Nobody", true);
    ASSERT_TRUE(a->SetAutoFollow(&toB));
    ASSERT_FALSE(b->SetAutoFollow(&nobody)); // stored, nothing to key
    *b->GetAutoFollowSettings() = toA;       // a loaded record may hold the cycle
    ASSERT_TRUE(m_scene.BuildAutoFollowList(nullptr, nullptr));
    EXPECT_EQ(m_scene.GetAutoFollowCount(), 2);
    EXPECT_TRUE(m_scene.ApplyAutoFollow(0, nullptr, true));
    // One line per pass: the second pass runs because the order was not settled.
    EXPECT_EQ(log.Count("AutoFollow", "Recursion between"), 2u);
    EXPECT_EQ(log.Count("AutoFollow", "AutoFollow List built, 2 items"), 1u);
    EXPECT_EQ(log.Count("AutoFollow", "ApplyAutoFollow Complete"), 1u);
}

TEST_F(AutoFollowList, RemovedNodesArePassedOver)
{
    CNode* reference = Add("Reference", 10);
    CNode* follower = Add("Follower", 10);
    const CAutoFollowSettings settings = Follow("Reference", false);
    ASSERT_TRUE(follower->SetAutoFollow(&settings));
    ASSERT_TRUE(m_scene.BuildAutoFollowList(nullptr, nullptr));
    ASSERT_EQ(reference->GetFollower(), follower);
    m_scene.RemoveNode(follower, true, false);
    // The removal takes the entry out and the reference forgets its follower.
    EXPECT_EQ(m_scene.GetAutoFollowCount(), 0);
    EXPECT_EQ(reference->GetFollower(), nullptr);
    EXPECT_TRUE(m_scene.GetAutoFollowNodes().empty());
    m_scene.EnableNodes(orvia::ptype::kMaskVisual, 0, 0, false);
    EXPECT_FALSE(m_scene.ApplyAutoFollow(0, nullptr, false));
}

TEST_F(AutoFollowList, EnablePassTakesFollowersAfterTheOthers)
{
    CNode* follower = Add("Follower", 10);
    Add("Reference", 10);
    Add("Other", 10);
    const CAutoFollowSettings settings = Follow("Reference", false);
    ASSERT_TRUE(follower->SetAutoFollow(&settings));
    // Before the list is built the follower is enabled with the others.
    m_enabled = EventLog();
    m_scene.EnableNodes(orvia::ptype::kMaskVisual, 0, 0, false);
    EXPECT_EQ(m_enabled.Events(), (std::vector<std::string>{"Follower", "Reference", "Other"}));
    ASSERT_TRUE(m_scene.BuildAutoFollowList(nullptr, nullptr));
    m_enabled = EventLog();
    m_scene.EnableNodes(orvia::ptype::kMaskVisual, 0, 0, false);
    EXPECT_EQ(m_enabled.Events(), (std::vector<std::string>{"Reference", "Other", "Follower"}));
    m_enabled = EventLog();
    m_scene.EnableNodes(orvia::ptype::kMaskCamera, 0, 0, false);
    // The camera pass has no list step: a follower is reached in the walk.
    EXPECT_EQ(m_enabled.Events(), (std::vector<std::string>{"Follower", "Reference", "Other"}));
}

TEST_F(AutoFollowList, PlayPreparationKeysTheFollowers)
{
    CNode* reference = Add("Reference", 10);
    CNode* follower = Add("Follower", 10);
    EXPECT_TRUE(m_scene.PrepareForPlay()) << "nothing to follow";
    const CAutoFollowSettings settings = Follow("Reference", true);
    ASSERT_TRUE(follower->SetAutoFollow(&settings));
    ASSERT_TRUE(m_scene.BuildAutoFollowList(nullptr, nullptr));
    const float wider[6] = {0, 60, 0, 10, 0, 0};
    reference->GetPrimitive()->SetExtents(wider);
    EXPECT_TRUE(m_scene.PrepareForPlay());
    EXPECT_DOUBLE_EQ(KeyX(follower), 60.0);
}

} // namespace
