// The program's windows after a user profile is opened (offscreen main
// window): a timeline the profile keeps visible opens, takes its saved
// place again after the operator moved it, and closes when the next profile
// keeps it hidden; the scene graph, the template update window and the
// conditional-transition editor take their saved places.
// File > "New Canvas" clears the canvas after asking, File > "&New" leaves
// it while no output plays the canvas, and Window > "&Canvases" hides and
// shows the canvas window.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ReadRequest.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/view/PlaylistDocTemplate.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/WindowLayout.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "xmltemplates/update/TemplateUpdateWindows.h"

#include "MenuPick.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace window_layout_profile_test {

void SaveProfileLayout(const QString& name, const orvia::ui::LayoutRect& rect, int32_t visible)
{
    orvia::ui::LoadWindowLayout(const_cast<orvia::ui::LayoutRect&>(rect), name, false, &visible, false, {});
}

int CountNodes(CSceneGraph& scene)
{
    int count = 0;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node))
        ++count;
    return count;
}

bool HasNodeNamed(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetName() == name)
            return true;
    }
    return false;
}

class WindowLayoutProfile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        PrepareStore();
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("DISPLAY", ":offscreen", 1);
        m_app = std::make_unique<COrviaApp>(m_commandLine.Count(), m_commandLine.Values());
        ASSERT_TRUE(m_app->InitInstance());
        ::unsetenv("DISPLAY");
        if (!m_app->GetCanvasView())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_window = m_app->GetMainWindow();
        ASSERT_NE(m_window, nullptr);
    }

    void TearDown() override
    {
        if (m_app) {
            EXPECT_EQ(m_app->ExitInstance(), 0);
        }
    }
    // The settings an earlier run left, written before the program starts.
    virtual void PrepareStore() {}

    orvia::test::ProgramArguments m_commandLine;
    orvia::test::TempDir m_dir;
    std::unique_ptr<COrviaApp> m_app;
    CMainFrameWnd* m_window = nullptr;
};

TEST_F(WindowLayoutProfile, AnOpenedProfileBringsTheTimelineAndTheRulesEditorToTheirSavedLayout)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>();
    ASSERT_NE(transitions, nullptr);
    auto* editor = dynamic_cast<orvia::ui::CConditionalTransitionDlg*>(transitions->TransitionDialog());
    ASSERT_NE(editor, nullptr);
    if (QMdiSubWindow* timeline = m_app->GetTimelineFrame(); timeline && timeline->isVisible()) {
        ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_WINDOW_TIMELINE));
    }

    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_WINDOW_SCENE_GRAPH));
    QMdiSubWindow* sceneGraph = m_app->GetSceneGraphFrame();
    ASSERT_NE(sceneGraph, nullptr);
    ASSERT_TRUE(sceneGraph->isVisible());
    SaveProfileLayout(QStringLiteral("Scene Graph"), {500, 20, 700, 300}, orvia::ui::kShowNormal);
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_TEMPLATE_UPDATE));
    ASSERT_NE(m_app->GetTemplateUpdates(), nullptr);
    QMdiSubWindow* templates = m_app->GetTemplateUpdates()->TemplateUpdateFrame();
    ASSERT_NE(templates, nullptr);
    SaveProfileLayout(QStringLiteral("Template Update"), {60, 40, 460, 340}, orvia::ui::kShowNormal);
    SaveProfileLayout(QStringLiteral("Time Line"), {20, 300, 620, 480}, orvia::ui::kShowNormal);
    SaveProfileLayout(QStringLiteral("Conditional Transition"), {40, 10, 540, 400}, orvia::ui::kShowNormal);
    const std::string shown = m_dir.file("shown.orp");
    ASSERT_TRUE(store.ExportHive(shown));
    SaveProfileLayout(QStringLiteral("Time Line"), {20, 300, 620, 480}, orvia::ui::kShowHidden);
    const std::string hidden = m_dir.file("hidden.orp");
    ASSERT_TRUE(store.ExportHive(hidden));
    editor->move(300, 200);

    orvia::test::LogCapture log;
    m_app->OpenDocumentFileW(QString::fromStdString(shown), false);
    EXPECT_EQ(log.Count("Main", "Window layout restored"), 1u);
    QMdiSubWindow* timeline = m_app->GetTimelineFrame();
    ASSERT_NE(timeline, nullptr) << "kept visible: made by its Window menu command";
    EXPECT_TRUE(timeline->isVisible());
    EXPECT_EQ(editor->x(), 40) << "the editor took its saved place";
    EXPECT_FALSE(editor->isVisible()) << "placed, not opened";

    EXPECT_TRUE(sceneGraph->isVisible());

    // Moved by the operator, the timeline and the scene graph go back to
    // their saved places.
    const QPoint saved = timeline->pos();
    const QPoint savedSceneGraph = sceneGraph->pos();
    const QPoint savedTemplates = templates->pos();
    timeline->move(saved + QPoint(37, 23));
    sceneGraph->move(savedSceneGraph + QPoint(-41, 17));
    templates->move(savedTemplates + QPoint(29, 31));
    editor->move(300, 200);
    m_app->OpenDocumentFileW(QString::fromStdString(shown), false);
    EXPECT_EQ(timeline->pos(), saved);
    EXPECT_EQ(sceneGraph->pos(), savedSceneGraph);
    EXPECT_EQ(templates->pos(), savedTemplates);
    EXPECT_TRUE(timeline->isVisible());
    EXPECT_EQ(editor->x(), 40);

    // A profile that keeps the timeline hidden closes it.
    m_app->OpenDocumentFileW(QString::fromStdString(hidden), false);
    EXPECT_FALSE(timeline->isVisible());
    const std::optional<orvia::CommandUpdate> item = m_app->OnUpdateCommand(orvia::cmd::ID_WINDOW_TIMELINE);
    ASSERT_TRUE(item.has_value());
    EXPECT_FALSE(item->checked);
}

// Each suite runs in a program of its own: one application per process.
class NewCanvasCommands : public WindowLayoutProfile
{
};

TEST_F(NewCanvasCommands, NewCanvasClearsTheSceneAndTheCanvasWindowToggles)
{
    CSceneGraph* scene = m_app->GetTimelineDoc()->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* node = new CNode(new C2DObjectPrimitive, scene, true);
    node->SetName(QStringLiteral("Station Logo"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    const int before = CountNodes(*scene);
    ASSERT_GT(before, 0);

    auto answers = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDNO);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(answers);
    // No output plays the canvas: "New" has nothing to clear.
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_FILE_NEW, QStringLiteral("&File")));
    EXPECT_EQ(CountNodes(*scene), before);
    EXPECT_TRUE(answers->texts.isEmpty());
    // "New Canvas" asks first; refused, the scene stays.
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_NEW_CANVAS, QStringLiteral("&File")));
    EXPECT_EQ(answers->texts, QStringList{QStringLiteral("Clear scene of all objects?")});
    EXPECT_EQ(CountNodes(*m_app->GetTimelineDoc()->GetCurrentScene()), before);
    answers->answer = orvia::IDYES;
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_NEW_CANVAS, QStringLiteral("&File")));
    EXPECT_FALSE(HasNodeNamed(*m_app->GetTimelineDoc()->GetCurrentScene(), "Station Logo"));
    EXPECT_LT(CountNodes(*m_app->GetTimelineDoc()->GetCurrentScene()), before);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);

    QMdiSubWindow* canvas = m_window->GetCanvasFrame();
    ASSERT_NE(canvas, nullptr);
    const bool visible = canvas->isVisible();
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_WINDOW_CANVASES, QStringLiteral("&Window")));
    EXPECT_NE(canvas->isVisible(), visible);
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_WINDOW_CANVASES, QStringLiteral("&Window")));
    EXPECT_EQ(canvas->isVisible(), visible);
}

// The Playlist button (32886) makes a new playlist as Window > "New
// &Playlist" does: the open one closes, a new one shows; it never hides it.
class NewPlaylistCommands : public WindowLayoutProfile
{
};

TEST_F(NewPlaylistCommands, ThePlaylistButtonMakesANewPlaylistLikeNewPlaylist)
{
    auto* playlists = orvia::Service<orvia::playlist::CPlaylistDocTemplate>();
    ASSERT_NE(playlists, nullptr);
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_NEW_PLAYLIST, QStringLiteral("&Window")));
    orvia::playlist::CPlayListDoc* first = playlists->Document();
    ASSERT_NE(first, nullptr);
    const QString firstTitle = first->GetTitle();
    ASSERT_NE(playlists->Frame(), nullptr);
    ASSERT_TRUE(m_app->OnCommand(orvia::cmd::ID_WINDOW_PLAYLIST));
    QCoreApplication::processEvents();
    ASSERT_NE(playlists->Document(), nullptr);
    EXPECT_NE(playlists->Document()->GetTitle(), firstTitle);
    ASSERT_NE(playlists->Frame(), nullptr);
    EXPECT_FALSE(playlists->Frame()->isHidden());
    const std::optional<orvia::CommandUpdate> update = m_app->OnUpdateCommand(orvia::cmd::ID_WINDOW_PLAYLIST);
    ASSERT_TRUE(update.has_value());
    EXPECT_TRUE(update->enabled);
    EXPECT_TRUE(update->checked);
}

// At start-up the editing windows the last exit left shown open again at
// their saved places, the canvas the active window; one saved hidden stays
// closed.
const orvia::ui::LayoutRect kSavedGraphPlace{20, 30, 260, 330};

class SavedEditingWindowsAtStartup : public WindowLayoutProfile
{
protected:
    void PrepareStore() override
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        // A profile of an earlier run: more than the start-up's own keys.
        for (const char* key : {"Preference", "Main Frame", "Manipulator"})
            store.CreateKey(QString::fromLatin1(key));
        SaveProfileLayout(QStringLiteral("Scene Graph"), kSavedGraphPlace, orvia::ui::kShowNormal);
        SaveProfileLayout(QStringLiteral("Time Line"), {30, 340, 630, 540}, orvia::ui::kShowNormal);
        SaveProfileLayout(QStringLiteral("Scene Tree"), {300, 30, 500, 330}, orvia::ui::kShowHidden);
    }
};

TEST_F(SavedEditingWindowsAtStartup, TheWindowsShownAtTheLastExitOpenAgain)
{
    ASSERT_NE(m_app->GetSceneGraphFrame(), nullptr);
    EXPECT_TRUE(m_app->GetSceneGraphFrame()->isVisible());
    EXPECT_EQ(m_app->GetSceneGraphFrame()->geometry().topLeft(), QPoint(kSavedGraphPlace.left, kSavedGraphPlace.top));
    ASSERT_NE(m_app->GetTimelineFrame(), nullptr);
    EXPECT_TRUE(m_app->GetTimelineFrame()->isVisible());
    EXPECT_EQ(m_app->GetSceneTreeFrame(), nullptr) << "saved hidden, it stays closed";
    EXPECT_EQ(m_app->GetKeyframeGraphFrame(), nullptr) << "never saved";
    EXPECT_EQ(m_app->OnUpdateCommand(orvia::cmd::ID_WINDOW_SCENE_GRAPH), (orvia::CommandUpdate{true, true}));
    EXPECT_EQ(m_app->OnUpdateCommand(orvia::cmd::ID_WINDOW_SCENE_TREE), (orvia::CommandUpdate{true, false}));
    QMdiSubWindow* canvas = m_window->GetCanvasFrame();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->mdiArea(), nullptr);
    EXPECT_EQ(canvas->mdiArea()->activeSubWindow(), canvas);
    // The Window menu's toggle now hides the open window.
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_WINDOW_SCENE_GRAPH));
    EXPECT_FALSE(m_app->GetSceneGraphFrame()->isVisible());
}

// A fresh profile's first start shows the scene graph, the scene tree and
// the timeline beside the canvas, which stays the active window; the
// keyframe graph waits for its Window menu item.
class FirstStartEditingWindows : public WindowLayoutProfile
{
protected:
    void PrepareStore() override { ::setenv("ORVIA_FIRST_START_WINDOWS", "1", 1); }
    void TearDown() override
    {
        WindowLayoutProfile::TearDown();
        ::setenv("ORVIA_FIRST_START_WINDOWS", "0", 1);
    }
};

TEST_F(FirstStartEditingWindows, AFreshProfileShowsTheSceneWindowsAndTheTimeline)
{
    ASSERT_TRUE(m_app->IsFreshProfile());
    for (QMdiSubWindow* frame : {m_app->GetSceneGraphFrame(), m_app->GetSceneTreeFrame(), m_app->GetTimelineFrame()}) {
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
    }
    EXPECT_EQ(m_app->GetKeyframeGraphFrame(), nullptr);
    for (const uint32_t command :
         {orvia::cmd::ID_WINDOW_SCENE_GRAPH, orvia::cmd::ID_WINDOW_SCENE_TREE, orvia::cmd::ID_WINDOW_TIMELINE}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(m_app->OnUpdateCommand(command), (orvia::CommandUpdate{true, true}));
    }
    EXPECT_EQ(m_app->OnUpdateCommand(orvia::cmd::ID_WINDOW_KEYFRAME_GRAPH), (orvia::CommandUpdate{true, false}));
    QMdiSubWindow* canvas = m_window->GetCanvasFrame();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->mdiArea(), nullptr);
    EXPECT_EQ(canvas->mdiArea()->activeSubWindow(), canvas);
    // The toggles hide what the first start opened.
    ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_WINDOW_SCENE_TREE));
    EXPECT_FALSE(m_app->GetSceneTreeFrame()->isVisible());
}

// A read into a named frame buffer leaves the operator's windows as they
// were: the timeline the operator has open stays open, the scene graph the
// operator keeps off is not made.
class ReadEditingWindows : public WindowLayoutProfile
{
};

TEST_F(ReadEditingWindows, AReadIntoANamedFrameBufferLeavesTheOperatorsWindowsAsTheyWere)
{
    if (!m_app->GetTimelineFrame() || !m_app->GetTimelineFrame()->isVisible()) {
        ASSERT_TRUE(orvia::test::PickMenuItem(*m_window, orvia::cmd::ID_WINDOW_TIMELINE));
    }
    QMdiSubWindow* timeline = m_app->GetTimelineFrame();
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(timeline->isVisible());
    const bool sceneGraphBefore = m_app->GetSceneGraphFrame() != nullptr;
    // Without an automatic play the editing windows open for the read; with
    // one they are only put back afterwards.
    for (int round = 0; round < 2; ++round) {
        m_app->GetMainFrame()->Preferences().Set(orvia::PrefInt::AutoPlayOnRead, round);
        orvia::CReadRequest request(std::string(), 1);
        m_app->GetMainFrame()->OnFrameBufferRead(&request);
        EXPECT_TRUE(timeline->isVisible()) << round;
        EXPECT_EQ(m_app->GetSceneGraphFrame() != nullptr, sceneGraphBefore) << round;
    }
}

} // namespace window_layout_profile_test
