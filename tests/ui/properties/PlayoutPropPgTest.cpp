// The properties window's "Playout" page: its scene groups for the outputs
// (a preview output gets none), the buttons' texts, places and colours, the
// single-canvas page, the transitions group's title under a filter, the
// macro lines a scene button records, the play-state notice on "Play", and
// the docked pages the canvas view reaches it through.

#include "ui/properties/PlayoutPropPg.h"

#include "../EditorTestSupport.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/ports/PluginEvents.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/DynamicButton.h"
#include "ui/properties/DynamicButtonArray.h"
#include "ui/properties/PlayoutPages.h"
#include "views/timeline/TimelineBar.h"
#include "views/timeline/TransitionTabs.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;

const CS kPlayoutCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class NotedMacros : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

CPlayItem* PlayoutItem(const char* path)
{
    auto* item = new CPlayItem(std::make_unique<CSceneGraph>(false));
    item->SetFilePath(QString::fromLatin1(path));
    return item;
}

// An editor canvas with `outputs` virtual outputs (FB1, FB2, ...).
class PlayoutPage : public ::testing::Test
{
protected:
    void SetUp() override { orvia::test::WidgetApplication(); }
    void AddOutputs(int outputs)
    {
        manager = dynamic_cast<orvia::CFrameBufferMgr*>(editor.Document().GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        const int32_t board = 0;
        for (int32_t index = 0; index < outputs; ++index) {
            CFrameBuffer* output =
                manager->AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index);
            ASSERT_NE(output, nullptr);
            buffers.push_back(output);
        }
        manager->SetCurrentFrameBuffer(buffers.front()->GetNumber());
    }
    // The properties window builds its pages; the page fills itself.
    CPlayoutPropPg& Page()
    {
        window = std::make_unique<CPropertiesWindow>(&editor.Document());
        return *window->PlayoutPage();
    }

    orvia::test::EditorCanvas editor{kPlayoutCanvas};
    orvia::ScopedService<CTimelineDoc> documentService{&editor.Document()};
    orvia::CFrameBufferMgr* manager = nullptr;
    std::vector<CFrameBuffer*> buffers;
    std::unique_ptr<CPropertiesWindow> window;
};

TEST(DynamicButton, LongTextsAreCutAndTheFontFollowsTheLength)
{
    const struct
    {
        const char* text;
        const char* shown;
        int points;
    } cases[] = {
        {"ABCDEFGHIJK", "ABCDEFGHIJK...", 10},  // 11 characters: all of them, then "..."
        {"ABCDEFGHIJ", "ABCDEFGHIJ", 11},       // 10: as it is
        {"ABCDEFGHI", "ABCDEFGHI", 11},         // 9
        {"ABCDEFGH", "ABCDEFGH", 12},           // 8
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL...", 10},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        EXPECT_EQ(CDynamicButton::ShownText(text), QString::fromLatin1(row.shown));
        EXPECT_EQ(CDynamicButton::FontPointSize(text), row.points);
    }
}

TEST_F(PlayoutPage, FourScenesTakeTwoRowsOfTheOutputsGroup)
{
    AddOutputs(2);
    for (const char* path : {"/m/1.orv", "/m/2.orv", "/m/3.orv"})
        ASSERT_TRUE(buffers[0]->GetCanvasSceneManager()->AddToPlayMap(PlayoutItem(path), nullptr));
    CPlayoutPropPg& page = Page();
    CDynamicButtonArray& group = page.SceneGroup(0);
    ASSERT_EQ(group.Buttons().size(), 4u) << "its canvas message and the three added";
    EXPECT_EQ(group.Placeholder().title(), QStringLiteral("Frame Buffer %1").arg(buffers[0]->GetNumber()));
    const QRect box = group.Placeholder().geometry();
    const int expected[][2] = {{10, 20}, {95, 20}, {180, 20}, {10, 55}};
    for (size_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const QRect place = group.Buttons()[index]->geometry();
        EXPECT_EQ(place.left() - box.left(), expected[index][0]);
        EXPECT_EQ(place.top() - box.top(), expected[index][1]);
        EXPECT_EQ(place.size(), QSize(75, 25));
    }
    EXPECT_EQ(box.width(), 260);
    EXPECT_EQ(box.height(), 55 + 25 + 10);
    EXPECT_EQ(group.Buttons()[1]->FullText(), QStringLiteral("1.orv"));
    EXPECT_EQ(group.Buttons()[1]->Colour(), CPlayoutPropPg::kGreen);
    EXPECT_EQ(page.SceneGroup(1).Buttons().size(), 1u) << "FB2's canvas message";
}

TEST_F(PlayoutPage, APreviewOutputGetsNoGroupAndTheNextOneMovesUp)
{
    AddOutputs(3);
    // The role table outlives the manager: the old role goes back after.
    const int32_t index = buffers[1]->GetOutputIndex();
    const int32_t role = manager->GetFrameBufferRole(index);
    manager->SetFrameBufferRole(index, orvia::kRolePreview, 0);
    struct RoleBack
    {
        orvia::CFrameBufferMgr* manager;
        int32_t index, role;
        ~RoleBack() { manager->SetFrameBufferRole(index, role, 0); }
    } roleBack{manager, index, role};
    CPlayoutPropPg& page = Page();
    EXPECT_EQ(page.SceneGroup(0).FrameBuffer(), buffers[0]);
    EXPECT_EQ(page.SceneGroup(1).FrameBuffer(), buffers[2]);
    EXPECT_EQ(page.SceneGroup(1).Placeholder().title(), QStringLiteral("Frame Buffer %1").arg(buffers[2]->GetNumber()));
    EXPECT_TRUE(page.SceneGroup(2).IsEmpty());
    EXPECT_FALSE(page.SceneGroup(2).Placeholder().isVisibleTo(&page));
    // Each group's box sits 5 pixels under the one before.
    EXPECT_EQ(page.SceneGroup(1).Placeholder().geometry().top(),
              page.SceneGroup(0).Placeholder().geometry().bottom() + 1 + CPlayoutPropPg::kGroupGap);
}

TEST_F(PlayoutPage, TheCanvasAloneIsOneGroupOfCanvasScenesWithoutCommands)
{
    CPlayoutPropPg& page = Page();
    EXPECT_EQ(page.SceneGroup(0).Placeholder().title(), QStringLiteral("Canvas Scenes"));
    EXPECT_EQ(page.SceneGroup(0).Buttons().size(), 1u);
    EXPECT_FALSE(page.PlayButton().isEnabled());
    EXPECT_FALSE(page.TransferButton().isEnabled());
}

TEST_F(PlayoutPage, AFilterThatMatchesNothingLeavesTheTransitionsTitledFiltered)
{
    AddOutputs(1);
    orvia::timeline::CTimelineBar bar(editor.Document());
    CPlayoutPropPg& page = Page();
    EXPECT_FALSE(page.TransitionsGroup().Placeholder().title().endsWith(QStringLiteral(" (filtered)")));
    bar.Tabs()->FilterEdit().textEdited(QStringLiteral("no such transition"));
    page.UpdateSceneButtons(&editor.Document());
    EXPECT_TRUE(page.TransitionsGroup().Placeholder().title().startsWith(QStringLiteral("Transitions for ")));
    EXPECT_TRUE(page.TransitionsGroup().Placeholder().title().endsWith(QStringLiteral(" (filtered)")));
    EXPECT_TRUE(page.TransitionsGroup().IsEmpty());
    // The filter is the program's: the next page starts without it.
    bar.Tabs()->FilterEdit().textEdited(QString());
    EXPECT_TRUE(orvia::timeline::CTransitionTabs::SharedFilterText().isEmpty());
}

TEST_F(PlayoutPage, ASceneButtonSelectsItsSceneAndRecordsTheMacroBlock)
{
    AddOutputs(2);
    CPlayItem* second = PlayoutItem("/m/00000007.orv");
    ASSERT_TRUE(buffers[0]->GetCanvasSceneManager()->AddToPlayMap(second, nullptr));
    NotedMacros macros;
    orvia::ScopedService<orvia::IMacroRecorder> recorder(&macros);
    CPlayoutPropPg& page = Page();
    CDynamicButtonArray& group = page.SceneGroup(0);
    ASSERT_EQ(group.Buttons().size(), 2u);
    ASSERT_EQ(page.SceneGroup(1).Buttons().size(), 1u) << "FB2's canvas message";
    CDynamicButton& button = *group.Buttons()[1];
    editor.Document().SetLastChangeSource(0);
    button.click();
    EXPECT_EQ(editor.Document().GetLastChangeSource(), 5) << "the playout page is the last change's source";
    EXPECT_EQ(buffers[0]->GetCanvasSceneManager()->GetCurrentItem(), second);
    EXPECT_EQ(page.CurrentGroup(), &group);
    EXPECT_EQ(group.Current(), &button);
    EXPECT_TRUE(button.IsSelected());
    ASSERT_EQ(macros.lines.size(), 1u);
    EXPECT_EQ(macros.lines[0], QStringLiteral("With Orvia.FrameBuffer(%1)\r\n\tset sc = .SceneByFilename(\"00000007.orv\")"
                                              "\r\n\t.SelectScene(sc)\r\nset sc = Nothing\r\nEnd With\r\n")
                                   .arg(buffers[0]->GetNumber()));
    // The other output's scenes select nothing here.
    ASSERT_EQ(page.SceneGroup(1).Buttons().size(), 1u);
    page.SceneGroup(1).Buttons()[0]->click();
    EXPECT_EQ(page.CurrentGroup(), &group);
    EXPECT_EQ(macros.lines.size(), 1u);
    EXPECT_TRUE(page.PlayButton().isEnabled());
    EXPECT_EQ(page.PlayButton().text(), QStringLiteral("Play"));
}

TEST_F(PlayoutPage, TheDockedPagesReachTheDocumentsPage)
{
    AddOutputs(2);
    CPlayoutPropPg& page = Page();
    CPlayoutPages pages;
    EXPECT_EQ(CPlayoutPages::PageOf(&editor.Document()), &page);
    CPlayItem* added = PlayoutItem("/m/new.orv");
    ASSERT_TRUE(buffers[0]->GetCanvasSceneManager()->AddToPlayMap(added, nullptr));
    pages.UpdateSceneButtons(&editor.Document());
    ASSERT_EQ(page.SceneGroup(0).Buttons().size(), 2u);
    ASSERT_NE(page.CurrentGroup(), nullptr);
    pages.HighlightScene(&editor.Document(), added->GetScene());
    EXPECT_EQ(page.SceneGroup(0).Current(), page.SceneGroup(0).Buttons()[1].get());
    EXPECT_TRUE(page.SceneGroup(0).Buttons()[1]->IsSelected());
    EXPECT_FALSE(page.SceneGroup(0).Buttons()[0]->IsSelected());
    pages.HighlightScene(&editor.Document(), nullptr);
    EXPECT_EQ(page.SceneGroup(0).Current(), nullptr);
}


// A scene's own button is yellow while it plays through one of its
// transitions; "Play" and "Transfer" keep red or green.
TEST_F(PlayoutPage, AScenePlayingThroughATransitionIsYellowOnItsButton)
{
    namespace state = orvia::PlayState;
    AddOutputs(2);
    CPlayItem* item = PlayoutItem("/m/update.orv");
    ASSERT_TRUE(buffers[0]->GetCanvasSceneManager()->AddToPlayMap(item, nullptr));
    CSceneGraph* scene = item->GetScene();
    const uint32_t before = scene->GetPlayStateWord();
    const struct
    {
        uint32_t word;
        uint32_t colour;
    } cases[] = {
        {state::kOnAir | state::kUpdateIn, CPlayoutPropPg::kYellow},
        {state::kPlaying | state::kUpdateOut, CPlayoutPropPg::kYellow},
        {state::kOnAir | state::kEffectOutTransform, CPlayoutPropPg::kYellow},
        {state::kOnAir, CPlayoutPropPg::kGreen},
        {state::kUpdateIn, CPlayoutPropPg::kGreen}, // not playing
        {state::kReset, CPlayoutPropPg::kGreen},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.word);
        scene->SetPlayStateWord(row.word);
        EXPECT_EQ(CPlayoutPropPg::SceneButtonColour(scene), row.colour);
        EXPECT_EQ(CPlayoutPropPg::SceneColour(scene), CPlayoutPropPg::kGreen);
    }
    // Built yellow; the scene's continued notice colours it anew.
    scene->SetPlayStateWord(state::kOnAir | state::kUpdateIn);
    CPlayoutPropPg& page = Page();
    CDynamicButton* button = page.SceneGroup(0).Find(scene);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Colour(), CPlayoutPropPg::kYellow);
    scene->SetPlayStateWord(state::kOnAir);
    editor.Document().UpdateAllViews(
        nullptr, orvia::hint::Pack(orvia::hint::kSceneContinued, static_cast<uint32_t>(buffers[0]->GetNumber())), scene);
    EXPECT_EQ(button->Colour(), CPlayoutPropPg::kGreen);
    scene->SetPlayStateWord(before);
}

// An editor canvas with two virtual outputs whose scenes have the
// transform-event manager (the factory comes before the canvas's scenes).
class PlayoutPageTransitions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(editor.Document().GetFrameBufferMgr());
        ASSERT_NE(manager, nullptr);
        const int32_t board = 0;
        for (int32_t index = 0; index < 2; ++index) {
            CFrameBuffer* output =
                manager->AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index);
            ASSERT_NE(output, nullptr);
            buffers.push_back(output);
        }
        manager->SetCurrentFrameBuffer(buffers.front()->GetNumber());
        CPlayItem* active = buffers[0]->GetActiveItem();
        ASSERT_NE(active, nullptr);
        scene = active->GetScene();
        ASSERT_NE(scene, nullptr);
        events = dynamic_cast<CTransformEventMgr*>(&scene->GetTransformEvents());
        ASSERT_NE(events, nullptr);
    }

    CTransformEventsFactory factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> factoryService{&factory};
    orvia::test::EditorCanvas editor{kPlayoutCanvas};
    orvia::ScopedService<CTimelineDoc> documentService{&editor.Document()};
    std::vector<CFrameBuffer*> buffers;
    CSceneGraph* scene = nullptr;
    CTransformEventMgr* events = nullptr;
};

// A transition name held without its entry (reserved, never made) gets no
// button; the scene's real transitions do.
TEST_F(PlayoutPageTransitions, ANameWithoutItsEntryGetsNoButton)
{
    ASSERT_TRUE(scene->AddTransition(QStringLiteral("Wipe"), false));
    EXPECT_EQ(events->FindOrCreateEvent(QStringLiteral("Held"), true, true), nullptr);
    ASSERT_TRUE(events->GetEventNames().contains(QStringLiteral("Held")));
    CPropertiesWindow window(&editor.Document());
    CPlayoutPropPg& page = *window.PlayoutPage();
    QStringList shown;
    for (const auto& button : page.TransitionsGroup().Buttons())
        shown.push_back(button->FullText());
    EXPECT_TRUE(shown.contains(QStringLiteral("Wipe"))) << shown.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Held"))) << shown.join(QLatin1Char(',')).toStdString();
}

// A playing scene is yellow while its active transition runs, green once
// the transition reached its end (its fired mark).
TEST_F(PlayoutPageTransitions, APlayingScenesRunningTransitionIsYellowUntilItsEnd)
{
    ASSERT_TRUE(scene->AddTransition(QStringLiteral("Wipe"), false));
    scene->ActivateTransform(QStringLiteral("Wipe"), CSceneGraph::kActivateNow);
    ASSERT_EQ(scene->GetActiveTransformName(), QStringLiteral("Wipe"));
    const uint32_t before = scene->GetPlayStateWord();
    scene->SetPlayStateWord(orvia::PlayState::kReset);
    EXPECT_EQ(CPlayoutPropPg::SceneButtonColour(scene), CPlayoutPropPg::kGreen) << "not playing";
    scene->SetPlayStateWord(orvia::PlayState::kOnAir);
    EXPECT_EQ(CPlayoutPropPg::SceneButtonColour(scene), CPlayoutPropPg::kYellow);
    ASSERT_TRUE(events->MarkEventFired(QStringLiteral("Wipe")));
    EXPECT_EQ(CPlayoutPropPg::SceneButtonColour(scene), CPlayoutPropPg::kGreen);
    scene->SetPlayStateWord(before);
}

class PlayoutHeardEnds : public orvia::IPluginEvents
{
public:
    void FireEventEx(int32_t, const orvia::Variant&) override {}
    void FireTransitionEvent(int32_t frameBuffer, int32_t sceneId, const QString& name, int32_t kind) override
    {
        heard.push_back(std::to_string(frameBuffer) + " " + std::to_string(sceneId) + " " + name.toStdString() + " "
                        + std::to_string(kind));
    }
    std::vector<std::string> heard;
};

// The node's transformation of the scene's active transition stands at its
// last frame.
bool PlayoutTransitionAtItsEnd(CSceneGraph& scene)
{
    const QString name = scene.GetActiveTransformName();
    CNode* node = scene.GetNextNodeInTransform(nullptr, &name);
    const CTransformation* t = node ? node->GetActiveTransformation() : nullptr;
    return t && t->GetCurrentFrame() == t->GetStart() + t->GetLength() - 1;
}

// A press on the button of a scene playing on its output ends the scene's
// running transition: it jumps to its last frame, the plug-ins hear its end
// once and the button is no longer yellow. A press on another output's
// playing scene ends its transition and selects nothing.
TEST_F(PlayoutPageTransitions, ASceneButtonEndsThePlayingScenesRunningTransitionOnce)
{
    PlayoutHeardEnds plugins;
    orvia::ScopedService<orvia::IPluginEvents> pluginService(&plugins);
    orvia::test::TempDir dir;
    const std::string path = dir.path() + "/00000001.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(path, kPlayoutCanvas, QStringLiteral("ON AIR")));
    ASSERT_TRUE(editor.Document().OpenMessage(QString::fromStdString(path)));
    CPropertiesWindow window(&editor.Document());
    CPlayoutPropPg& page = *window.PlayoutPage();
    ASSERT_NE(page.SceneGroup(0).Current(), nullptr);
    CSceneGraph* onAir = page.SceneGroup(0).Current()->Scene();
    page.PlayButton().click();
    CPlayItem* item = buffers[0]->GetOutputSceneManager()->GetActiveItem();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetScene(), onAir);
    // The output's play takes the message into its play map and runs it.
    buffers[0]->GetOutputSceneManager()->ProcessPendingAdds();
    std::vector<CPlayItem*> played;
    buffers[0]->GetSceneList(played, true);
    ASSERT_EQ(played, (std::vector<CPlayItem*>{item}));
    item->SetPlayState(CPlayItem::kStateRunning, true);
    ASSERT_TRUE(onAir->AddTransition(QStringLiteral("Wipe"), true));
    onAir->ActivateTransform(QStringLiteral("Wipe"), CSceneGraph::kActivateNow);
    ASSERT_EQ(onAir->GetActiveTransformName(), QStringLiteral("Wipe"));
    ASSERT_FALSE(PlayoutTransitionAtItsEnd(*onAir));
    ASSERT_EQ(CPlayoutPropPg::SceneButtonColour(onAir), CPlayoutPropPg::kYellow);
    page.UpdateSceneButtons(&editor.Document());
    CDynamicButton* button = page.SceneGroup(0).Find(onAir);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Colour(), CPlayoutPropPg::kYellow);

    // The output's frame at the press: afterwards the node drawn there shows
    // the transition's last frame.
    const QString wipe = onAir->GetActiveTransformName();
    CNode* wiped = onAir->GetNextNodeInTransform(nullptr, &wipe);
    ASSERT_NE(wiped, nullptr);
    CTransformation* running = wiped->GetActiveTransformation();
    ASSERT_NE(running, nullptr);
    const int32_t outputFrame = running->GetPlayState().GetTimeBase() + running->GetCurrentFrame();

    button->click();
    const std::string ended = std::to_string(buffers[0]->GetNumber()) + " -1 Wipe 2";
    EXPECT_EQ(plugins.heard, (std::vector<std::string>{ended}));
    EXPECT_TRUE(PlayoutTransitionAtItsEnd(*onAir));
    EXPECT_EQ(running->ResolveFrame(outputFrame), running->GetLength() - 1) << "the air picture is at the end too";
    EXPECT_EQ(button->Colour(), CPlayoutPropPg::SceneColour(onAir)) << "no longer yellow";
    EXPECT_EQ(page.SceneGroup(0).Current(), button);
    // Ended once: the next press, and the output's next frames, announce
    // nothing more.
    button->click();
    onAir->Render(-1, item->GetOutputFrame(), 0, 0, false);
    EXPECT_EQ(plugins.heard.size(), 1u);

    // FB2's scene plays through a transition of its own.
    ASSERT_EQ(page.SceneGroup(1).Buttons().size(), 1u);
    CDynamicButton& other = *page.SceneGroup(1).Buttons()[0];
    CSceneGraph* second = other.Scene();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->AddTransition(QStringLiteral("Push"), true));
    second->ActivateTransform(QStringLiteral("Push"), CSceneGraph::kActivateNow);
    const uint32_t before = second->GetPlayStateWord();
    second->SetPlayStateWord(orvia::PlayState::kOnAir);
    other.click();
    EXPECT_EQ(plugins.heard.back(), std::to_string(buffers[1]->GetNumber()) + " -1 Push 2");
    EXPECT_EQ(page.CurrentGroup(), &page.SceneGroup(0)) << "another output's scene selects nothing";
    EXPECT_EQ(other.Colour(), CPlayoutPropPg::SceneColour(second));
    second->SetPlayStateWord(before);
    buffers[0]->Stop(true);
}

} // namespace

namespace {

// "Play" takes FB1's current message to its output; the play-state notice
// the scene posts turns the button to "Stop"; the message status row shows
// the message on air.
TEST_F(PlayoutPage, PlayTakesTheCurrentSceneToAirAndTheNoticeShowsStop)
{
    AddOutputs(2);
    orvia::test::TempDir dir;
    const std::string path = dir.path() + "/00000001.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(path, kPlayoutCanvas, QStringLiteral("ON AIR")));
    ASSERT_TRUE(editor.Document().OpenMessage(QString::fromStdString(path)));
    CPlayoutPropPg& page = Page();
    ASSERT_EQ(page.CurrentGroup(), &page.SceneGroup(0));
    ASSERT_NE(page.SceneGroup(0).Current(), nullptr);
    CSceneGraph* scene = page.SceneGroup(0).Current()->Scene();
    page.SceneGroup(0).Current()->click();
    ASSERT_TRUE(page.PlayButton().isEnabled());
    EXPECT_EQ(page.PlayButton().text(), QStringLiteral("Play"));
    page.PlayButton().click();
    CPlayItem* onAir = buffers[0]->GetOutputSceneManager()->GetActiveItem();
    ASSERT_NE(onAir, nullptr) << "the message reached FB1's output";
    EXPECT_EQ(onAir->GetScene(), scene);
    // The output's play commits the on-air state; the scene's notice comes
    // to the document's views on the user-interface thread.
    onAir->SetPlayState(orvia::CPlayItem::kStateRunning, true);
    EXPECT_EQ(page.PlayButton().text(), QStringLiteral("Play")) << "not before the notice";
    editor.Document().PostPlayStateApplied(*scene);
    for (int spin = 0; spin < 200 && page.PlayButton().text() != QStringLiteral("Stop"); ++spin)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(page.PlayButton().text(), QStringLiteral("Stop"));
    buffers[0]->Stop(true);
}

} // namespace
