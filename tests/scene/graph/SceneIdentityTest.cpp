// A scene's name, priority and persistent flag as the scene managers file
// it: a change while a manager holds the scene is made with the scene taken
// out and filed again; on air the priority is a move the manager may refuse.

#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneManagerAccess.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scene manager that notes each re-filing with what the scene showed
// while it was out, and answers the on-air move as told.
class RefilingManager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return active; }
    void ReinsertScene(CSceneGraph& scene, const std::function<void()>& change) override
    {
        const std::string before = Describe(scene);
        change();
        refilings.push_back(before + " -> " + Describe(scene));
    }
    bool ChangeScenePriority(CSceneGraph& scene, int32_t priority) override
    {
        moves.push_back(priority);
        (void)scene;
        return acceptMove;
    }
    static std::string Describe(const CSceneGraph& scene)
    {
        return scene.GetMessageName().toStdString() + "/" + std::to_string(scene.GetScenePriority()) + "/"
               + (scene.IsPersistent() ? "P" : "-");
    }

    bool active = false;
    bool acceptMove = true;
    std::vector<std::string> refilings;
    std::vector<int32_t> moves;
};

class SceneIdentity : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_scene.SetMessageName(QStringLiteral("Weather"));
    }

    orvia::test::FakeSceneDocument m_document;
    CSceneGraph m_scene{false, &m_document};
    RefilingManager m_manager;
    orvia::test::FakeSceneOutput m_output;
};

TEST_F(SceneIdentity, ARenamedSceneIsFiledAgainInItsOutputsMainManager)
{
    m_scene.SetName(QStringLiteral("Sport"));
    EXPECT_EQ(m_scene.GetMessageName(), QStringLiteral("Sport")) << "no output: only stored";

    m_output.mainSceneManager = &m_manager;
    m_scene.SetDefaultFrameBuffer(&m_output);
    m_scene.SetName(QStringLiteral("SPORT"));
    EXPECT_EQ(m_scene.GetMessageName(), QStringLiteral("Sport")) << "the same name in other letters";
    EXPECT_TRUE(m_manager.refilings.empty());

    m_scene.SetName(QStringLiteral("News"));
    EXPECT_EQ(m_manager.refilings, std::vector<std::string>{"Sport/3/- -> News/3/-"});

    // An output that lends the calling thread its binding is asked first.
    RefilingManager bound;
    orvia::test::FakeSceneOutput boundOutput;
    boundOutput.mainSceneManager = &bound;
    m_scene.BindFrameBuffer(&boundOutput);
    m_scene.SetName(QStringLiteral("Traffic"));
    m_scene.BindFrameBuffer(nullptr);
    EXPECT_EQ(bound.refilings, std::vector<std::string>{"News/3/- -> Traffic/3/-"});
    EXPECT_EQ(m_manager.refilings.size(), 1u);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(SceneIdentity, PriorityAndPersistenceFollowTheManagerThatHoldsTheScene)
{
    struct Case
    {
        const char* name;
        bool held;
        bool onAir;
        bool acceptMove;
        int32_t priority;
        int32_t expected;
        std::vector<std::string> refilings;
        std::vector<int32_t> moves;
        size_t refreshed;
    };
    const Case cases[] = {
        {"no manager: stored", false, false, true, 7, 7, {}, {}, 0},
        {"off air, unchanged: nothing", true, false, true, 3, 3, {}, {}, 0},
        {"off air, changed: filed again", true, false, true, 5, 5, {"Weather/3/- -> Weather/5/-"}, {}, 1},
        {"on air, move accepted", true, true, true, 6, 6, {}, {6}, 0},
        {"on air, move refused: kept", true, true, false, 6, 3, {}, {6}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneGraph scene(false, &m_document);
        scene.SetMessageName(QStringLiteral("Weather"));
        RefilingManager manager;
        manager.active = c.onAir;
        manager.acceptMove = c.acceptMove;
        if (c.held) {
            scene.AttachSceneElements(&manager);
        }
        m_document.refreshedEntries.clear();
        scene.SetPriority(c.priority);
        EXPECT_EQ(scene.GetScenePriority(), c.expected);
        EXPECT_EQ(manager.refilings, c.refilings);
        EXPECT_EQ(manager.moves, c.moves);
        EXPECT_EQ(m_document.refreshedEntries.size(), c.refreshed);
        scene.DetachSceneElements();
    }
}

TEST_F(SceneIdentity, ThePersistentFlagIsFiledAgainOnlyOffAir)
{
    m_scene.AttachSceneElements(&m_manager);
    m_scene.SetPersistent(false);
    EXPECT_TRUE(m_manager.refilings.empty()) << "unchanged";
    m_scene.SetPersistent(true);
    EXPECT_EQ(m_manager.refilings, std::vector<std::string>{"Weather/3/- -> Weather/3/P"});
    EXPECT_EQ(m_document.refreshedEntries, std::vector<CSceneGraph*>{&m_scene});

    m_manager.active = true;
    m_scene.SetPersistent(false);
    EXPECT_FALSE(m_scene.IsPersistent()) << "on air: stored for the next filing";
    EXPECT_EQ(m_manager.refilings.size(), 1u);
    m_scene.DetachSceneElements();
}

} // namespace
