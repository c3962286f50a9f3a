// The frame buffer as the scene's play items (scene elements) see it: the
// escape notice, the board object of plug-in events, going out on an
// output with a board, file names under the keep-numbers preference, and
// editing on output.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneElements.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneManagerAccess.h"
#include "support/TempDir.h"
#include "support/scene/SceneTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A scene manager that is active (its items send their events).
class ActiveManager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return true; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
};

class KeepNumbers : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return false; }
    int32_t GetDefaultPreloadFrames() const override { return 2; }
    bool StatusUpdatesDuringPlay() const override { return true; }
    bool KeepMessageNumbers() const override { return true; }
};

class PlayItemOutput : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        auto scene = std::make_unique<CSceneGraph>(false);
        scene->SetDefaultFrameBuffer(&m_fb);
        m_item = std::make_unique<CSceneElements>(std::move(scene), CS(), CS(), nullptr);
    }
    void TearDown() override
    {
        m_item.reset();
        SceneTest::TearDown();
    }

    orvia::test::ListTransformEventsScope m_scope;
    orvia::test::RecordingFrameBuffer m_fb;
    ActiveManager m_manager;
    std::unique_ptr<CSceneElements> m_item;
};

TEST_F(PlayItemOutput, AnEscapeDuringSceneEndLeavesItsNotice)
{
    orvia::test::TempDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.path()));
    QDir(QString::fromStdString(home.path())).mkpath(QStringLiteral("Desktop"));

    m_item->SetSceneManager(&m_manager);
    m_item->CommitRequest(CSceneElements::kRunning);
    CSceneElements::SetEvent24Option(false);
    m_item->CommitRequest(CSceneElements::kSceneEnd);
    qputenv("HOME", oldHome);

    QFile file(QString::fromStdString(home.path()) + QStringLiteral("/Desktop/EVENT24.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.endsWith(QStringLiteral(": Ignoring Escape during sceneEnd. Orvia Event 24 will not be sent\n")))
        << text.toStdString();
}

TEST_F(PlayItemOutput, ABoardGivesPluginEventsAndAWayOut)
{
    const struct
    {
        int32_t board;
        uint32_t afterGoingOut;
        bool pluginEvent;
    } cases[] = {{-1, 0, false}, {2, CSceneElements::kGoingOut, true}};
    for (const auto& c : cases) {
        m_fb.SetBoardNum(c.board);
        orvia::test::PlayEvents events;
        m_item->SetSceneManager(&m_manager);
        m_item->CommitRequest(CSceneElements::kRunning);
        // Plug-in event 8 (started) carries the board's output number.
        const auto fired = events.Events();
        const bool started = std::any_of(fired.begin(), fired.end(), [&](const auto& e) {
            return e.first == 8 && e.second == QString::number(c.board);
        });
        EXPECT_EQ(started, c.pluginEvent) << c.board;
        // Nothing pending: the item goes out through the output when it has one.
        m_item->SetPlayState(0, false);
        m_item->ApplyPendingState();
        EXPECT_EQ(m_item->GetCurrentState() & CSceneElements::kGoingOut, c.afterGoingOut) << c.board;
        m_item->SetSceneManager(nullptr);
        m_item->CommitRequest(0);
    }
}

TEST_F(PlayItemOutput, FileNamesFollowTheKeepNumbersPreference)
{
    m_item->SetFileNameSource(QStringLiteral("/srv/messages/0042.orv"));
    EXPECT_EQ(m_item->GetFileName(true), QStringLiteral("42"));
    KeepNumbers preferences;
    orvia::ScopedService<orvia::IOutputPreferences> service(&preferences);
    EXPECT_EQ(m_item->GetFileName(true), QStringLiteral("0042"));
}

TEST_F(PlayItemOutput, EditingOnOutputFollowsTheOutputSelection)
{
    EXPECT_FALSE(m_item->IsOutputEditable());
    m_fb.SetOutputSelected(true);
    EXPECT_TRUE(m_item->IsOutputEditable());
}

} // namespace
