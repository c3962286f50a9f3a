// The tool bar's text-window buttons as the operator presses them in the
// main window: each goes through the window's forwarding to the canvas
// view's command table and puts a numbered window on a new selected node of
// the canvas message, placed on the canvas; the script statements a macro
// recording gets; the timer limit; Ctrl on Text asks for a 3D template; and
// every button whose command has no handler stays greyed.

#include "ui/MainFrameWnd.h"

#include "EditorTestSupport.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "document/CanvasHints.h"
#include "document/commands/CommandIds.h"
#include "document/ports/DocumentView.h"
#include "document/ports/InputState.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/ports/MacroRecording.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "views/CanvasMouseState.h"
#include "views/MfcglView.h"
#include "views/ports/Templates3D.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

const CS kInsertCanvas(720, 486, 9, 10, 0, 0, 29.97f);

class InsertMacros : public IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool recording = true;
    std::vector<QString> lines;
};

class InsertKeys : public IInputState
{
public:
    bool ControlDown() const override { return control; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool control = false;
};

class InsertTemplates : public views::I3DTemplates
{
public:
    C3DTemplate* TemplateOfNode(CNode&) override { return nullptr; }
    void ReleaseCacheResources() override {}
    bool HitTextArea(C3DTemplate&, int32_t, int32_t) override { return false; }
    int32_t ReplaceFont(CSceneGraph&, const EFFPAR&, const LOGFONTA&) override { return 0; }
    bool InsertTemplate(CMfcglView&, CSceneGraph&, int32_t kind) override
    {
        kinds.push_back(kind);
        return true;
    }
    std::vector<int32_t> kinds;
};

class CanvasInsertCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
        for (const char* key : {"Main Frame", "Canvas", "ToolBar", "Playout", "Manipulator", "Preference"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        m_core = std::make_unique<CMainFrame>();
        m_coreService = std::make_unique<ScopedService<CMainFrame>>(m_core.get());
        m_window = std::make_unique<CMainFrameWnd>(*m_core);
        ASSERT_TRUE(m_window->OnCreate());
        m_editor = std::make_unique<EditorCanvas>(kInsertCanvas);
        m_documentService = std::make_unique<ScopedService<CTimelineDoc>>(&m_editor->Document());
        m_view = new CMfcglView(&m_editor->Document());
        ASSERT_TRUE(m_view->OnCreate());
        m_editor->Outputs().Bind(m_view);
        m_view->AttachFrameBuffer(m_editor->CanvasBuffer());
        m_window->AddCanvasView(m_view);
        m_window->OnIdleUpdate();
        m_scene = m_editor->Document().GetCurrentScene();
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        if (m_view) {
            m_editor->Outputs().Unbind();
            m_view->DetachDocument();
        }
        m_window.reset();
        m_documentService.reset();
        m_editor.reset();
        m_coreService.reset();
        m_core.reset();
    }

    QAction* Button(uint32_t command) const
    {
        for (QToolBar* bar : m_window->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                if (action->data().isValid() && action->data().toUInt() == command)
                    return action;
            }
        }
        return nullptr;
    }
    // The operator's press: the button as the idle update left it.
    bool Press(uint32_t command)
    {
        m_window->OnIdleUpdate();
        QAction* button = Button(command);
        if (!button || !button->isEnabled())
            return false;
        button->trigger();
        QApplication::processEvents();
        return true;
    }
    CNode* Selected() const { return m_editor->Document().GetSelectedNode(m_scene); }
    CNode* Named(const char* name) const { return m_scene->FindNodeW(QString::fromLatin1(name), nullptr); }

    std::unique_ptr<CMainFrame> m_core;
    std::unique_ptr<ScopedService<CMainFrame>> m_coreService;
    std::unique_ptr<CMainFrameWnd> m_window;
    std::unique_ptr<EditorCanvas> m_editor;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_documentService;
    CMfcglView* m_view = nullptr; // the window's
    CSceneGraph* m_scene = nullptr;
};

TEST_F(CanvasInsertCommands, TextButtonsPutNumberedWindowsOnNewSelectedNodes)
{
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    CNode* first = Named("2D Text 1");
    CNode* second = Named("2D Text 2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Selected(), second);
    auto* window = dynamic_cast<CWindow2D*>(second->GetPrimitive());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetKind(), CWindow2D::kText);
    EXPECT_EQ(window->GetWindowRect().Width(), 576) << "the canvas less a tenth of it on each side";
    EXPECT_EQ(window->GetWindowRect().Height(), 243);
    // The new node is one step of the history.
    EXPECT_TRUE(m_editor->Document().GetUndoList().CanUndo());

    struct KindCase
    {
        uint32_t command;
        const char* name;
        int32_t kind;
    };
    const KindCase kinds[] = {
        {ID_INSERT_CRAWL, "2D Crawl 1", CWindow2D::kCrawl},     {ID_INSERT_ROLL, "2D Roll 1", CWindow2D::kRoll},
        {ID_INSERT_TYPE_ON, "2D TypeOn 1", CWindow2D::kTypeOn}, {ID_INSERT_CLOCK, "Clock 1", CWindow2D::kClock},
        {ID_INSERT_TIMER, "Timer 1", CWindow2D::kTimerUp},      {ID_INSERT_SPLINE_WINDOW, "Spline Window 1", CWindow2D::kSpline},
    };
    for (const KindCase& kind : kinds) {
        ASSERT_TRUE(Press(kind.command)) << kind.name;
        CNode* node = Named(kind.name);
        ASSERT_NE(node, nullptr) << kind.name;
        EXPECT_EQ(Selected(), node) << kind.name;
        auto* made = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        ASSERT_NE(made, nullptr) << kind.name;
        EXPECT_EQ(made->GetKind(), kind.kind) << kind.name;
    }
    // A window made with its own font takes no number.
    const LOGFONTA font = m_editor->Document().GetCurrentTextFont();
    ASSERT_NE(m_view->InsertObject(CWindow2D::kText, nullptr, &font, 0), nullptr);
    EXPECT_NE(Named("2D Text Temp"), nullptr);
}

// The canvas's tab spacing setting reaches every new text window.
TEST_F(CanvasInsertCommands, ANewWindowTakesTheTabSpacingSetting)
{
    for (const int32_t spacing : {250, 100}) {
        SCOPED_TRACE(spacing);
        m_core->Preferences().Set(PrefInt::GlobalTabSpacing, spacing);
        ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
        auto* window = dynamic_cast<CWindow2D*>(Selected()->GetPrimitive());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->LegacyWindow().DisplayData().TabSpacing(), spacing);
    }
}

// Stands for a MultiFX page, which keeps its place whatever the offsets.
class InsertMultiFxPage : public CPrimitive
{
public:
    explicit InsertMultiFxPage(int32_t type = ptype::MultiFXPage) { SetTypeId(type); }
};

// The preferences' insert offsets move each new object by canvas pixels,
// each axis while its switch is on; a MultiFX page keeps its place.
TEST_F(CanvasInsertCommands, ANewObjectLandsAtTheInsertOffsetsWhileTheyAreOn)
{
    CPreferences& preferences = m_core->Preferences();
    ScopedService<CPreferences> preferencesService(&preferences);
    preferences.Set(PrefInt::InsertOffsetX, 5);
    preferences.Set(PrefInt::InsertOffsetY, -3);
    const auto positionOf = [](CNode* node) {
        CAnimationState* state = node->GetAnimationState(0, 0, false);
        return std::array<double, 3>{state->GetAttribute(attr::XPosition, true),
                                     state->GetAttribute(attr::YPosition, true),
                                     state->GetAttribute(attr::ZPosition, true)};
    };
    // Off: the window stands where the placement put it; moved by the
    // offsets' pixels that is where an offset window lands.
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    CNode* plain = Selected();
    ASSERT_NE(plain, nullptr);
    const std::array<double, 3> placed = positionOf(plain);
    m_view->MoveNodeByDelta(CMfcglView::kMouseShift, 5.0, -3.0, plain);
    const std::array<double, 3> offset = positionOf(plain);
    ASSERT_NE(offset[0], placed[0]);
    ASSERT_NE(offset[1], placed[1]);
    struct Case
    {
        const char* what;
        bool x, y;
        std::array<double, 3> expected;
    };
    const Case cases[] = {
        {"both on", true, true, offset},
        {"only across", true, false, {offset[0], placed[1], placed[2]}},
        {"only up", false, true, {placed[0], offset[1], placed[2]}},
        {"both off", false, false, placed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preferences.Set(PrefInt::InsertOffsetXEnabled, c.x ? 1 : 0);
        preferences.Set(PrefInt::InsertOffsetYEnabled, c.y ? 1 : 0);
        ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
        const std::array<double, 3> at = positionOf(Selected());
        for (size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(at[axis], c.expected[axis], 1e-6) << axis;
    }
    // A MultiFX page, and an object made without placement, stay put.
    preferences.Set(PrefInt::InsertOffsetXEnabled, 1);
    preferences.Set(PrefInt::InsertOffsetYEnabled, 1);
    auto* page = new InsertMultiFxPage;
    CNode* pageNode = m_view->CreateNode(page, QStringLiteral("Page"), 0.25, 0.5, 1.0, 1.0, true, -1, -1);
    ASSERT_NE(pageNode, nullptr);
    EXPECT_EQ(positionOf(pageNode), (std::array<double, 3>{0.25, 0.5, CMfcglView::kInsertDepth}));
    auto* still = new InsertMultiFxPage(ptype::Image2D);
    CNode* stillNode = m_view->CreateNode(still, QStringLiteral("Still"), 0.25, 0.5, 1.0, 1.0, true, -1, -1, true);
    ASSERT_NE(stillNode, nullptr);
    EXPECT_EQ(positionOf(stillNode), (std::array<double, 3>{0.25, 0.5, CMfcglView::kInsertDepth}));
    // Both belong to the history now (their add-node events).
    EXPECT_TRUE(m_editor->Document().GetUndoList().CanUndo());
}

TEST_F(CanvasInsertCommands, TimersShareOneCountAndStopAtEight)
{
    ASSERT_TRUE(Press(ID_INSERT_TIMER));
    ASSERT_NE(m_view->InsertObject(CWindow2D::kTimerDown, nullptr, nullptr, 0), nullptr);
    EXPECT_NE(Named("Timer 1"), nullptr);
    ASSERT_NE(Named("Timer 2"), nullptr);
    EXPECT_EQ(dynamic_cast<CWindow2D*>(Named("Timer 2")->GetPrimitive())->GetKind(), CWindow2D::kTimerDown);
    for (int i = 2; i < CMfcglView::kMaxTimers; ++i)
        ASSERT_TRUE(Press(ID_INSERT_TIMER));
    EXPECT_EQ(m_scene->CountTimerWindows(false), CMfcglView::kMaxTimers);

    PromptCollector prompts;
    ASSERT_TRUE(Press(ID_INSERT_TIMER));
    EXPECT_EQ(m_scene->CountTimerWindows(false), CMfcglView::kMaxTimers);
    EXPECT_EQ(Named("Timer 9"), nullptr);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("The maximum number of timers in a scene \n is limited to 8"));
    // A clock is not a timer.
    ASSERT_TRUE(Press(ID_INSERT_CLOCK));
    EXPECT_NE(Named("Clock 1"), nullptr);
}

TEST_F(CanvasInsertCommands, RecordingGetsTheInsertStatementsAndCtrlAsksForATemplate)
{
    InsertMacros macros;
    ScopedService<IMacroRecorder> macroService(&macros);
    InsertKeys keys;
    ScopedService<IInputState> keyService(&keys);
    InsertTemplates templates;
    ScopedService<views::I3DTemplates> templateService(&templates);

    ASSERT_TRUE(Press(ID_INSERT_CRAWL));
    ASSERT_EQ(macros.lines.size(), 1u);
    EXPECT_EQ(macros.lines[0], QStringLiteral("ActiveCanvas.Scene.InsertObject(otCrawl)\r\n"));
    ASSERT_TRUE(Press(ID_INSERT_SPLINE_WINDOW));
    EXPECT_EQ(macros.lines.size(), 1u) << "a spline window records nothing";
    EXPECT_NE(Named("Spline Window 1"), nullptr);

    keys.control = true;
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    ASSERT_TRUE(Press(ID_INSERT_ROLL));
    EXPECT_EQ(templates.kinds, (std::vector<int32_t>{0, 2})) << "a text template, then a roll template";
    EXPECT_EQ(Named("2D Text 1"), nullptr);
    EXPECT_EQ(Named("2D Roll 1"), nullptr);
    EXPECT_EQ(macros.lines.size(), 1u) << "the template inserts record none of the text statements";

    // Clocks and timers have no template form: Ctrl changes nothing.
    ASSERT_TRUE(Press(ID_INSERT_TIMER));
    EXPECT_NE(Named("Timer 1"), nullptr);
    EXPECT_EQ(macros.lines.back(), QStringLiteral("ActiveCanvas.Scene.InsertObject(otTimer)\r\n"));
}

TEST_F(CanvasInsertCommands, ACrawlRunsItsEffectFromItsFrameToTheNodesEnd)
{
    m_view->GoToFrame(20);
    ASSERT_TRUE(Press(ID_INSERT_CRAWL));
    CNode* crawl = Named("2D Crawl 1");
    ASSERT_NE(crawl, nullptr);
    const int32_t end = crawl->GetEndFrame();
    ASSERT_GT(end, 20);
    CAnimationState* start = crawl->GetAnimationState(20, 0, true);
    ASSERT_NE(start, nullptr);
    EXPECT_DOUBLE_EQ(start->GetAttribute(attr::EffectPct, false), 0.0);
    CAnimationState* last = crawl->GetAnimationState(end, 0, true);
    ASSERT_NE(last, nullptr);
    EXPECT_DOUBLE_EQ(last->GetAttribute(attr::EffectPct, false), 100.0);
    // A text window does not move by itself.
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    EXPECT_FALSE(Named("2D Text 1")->GetTransformation()->HasKeyTrack(attr::EffectPct));
}

TEST_F(CanvasInsertCommands, InTheSafeTitleAreaAWindowStandsAtItsLeft)
{
    CMainFrame::SafeTitleArea area;
    area.left = 36.0f;
    area.top = 24.0f;
    area.width = 648.0f;
    area.height = 437.0f;
    area.widthPercent = 90.0f;
    area.heightPercent = 90.0f;
    m_core->SetSafeTitleArea(area);
    m_core->SetSafeTitleEnabled(true);
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    auto* window = dynamic_cast<CWindow2D*>(Named("2D Text 1")->GetPrimitive());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWindowRect().Width(), 648) << "a margin of 0.05 of the width on each side";
    const double safeLeft = m_view->GetInsertPoint()[0];
    m_core->SetSafeTitleEnabled(false);
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    EXPECT_GT(m_view->GetInsertPoint()[0], safeLeft) << "centred, further right than the safe area's left";
}

struct PlacementCase
{
    int32_t width;
    bool safeTitle;
    double percent;
    int32_t expectedWidth;
    double expectedMargin;
};

class TextWindowPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(TextWindowPlacement, TheMarginKeepsWindowsAtLeast200Wide)
{
    const PlacementCase& c = GetParam();
    const CMfcglView::TextWindowPlacement placement =
        CMfcglView::ComputeTextWindowPlacement(c.width, 400, c.safeTitle, c.percent);
    EXPECT_EQ(placement.width, c.expectedWidth);
    EXPECT_NEAR(placement.margin, c.expectedMargin, 1e-9);
    EXPECT_EQ(placement.height, 200);
}

INSTANTIATE_TEST_SUITE_P(Table, TextWindowPlacement,
                         ::testing::Values(PlacementCase{1000, false, 0.0, 800, 0.1},
                                           PlacementCase{300, false, 0.0, 240, 0.1},
                                           PlacementCase{220, false, 0.0, 200, 10.0 / 220.0},
                                           PlacementCase{1000, true, 90.0, 900, 0.05},
                                           PlacementCase{1000, true, 80.0, 800, 0.1}));

// A walk over every button of the main window: a command nothing carries
// out is greyed; the view's text inserts are not.
TEST_F(CanvasInsertCommands, EveryButtonWithoutAHandlerIsGreyed)
{
    m_window->OnIdleUpdate();
    // The main window's own bars (the canvas frame's bars are its own).
    for (QToolBar* bar : m_window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->data().isValid())
                continue;
            const uint32_t command = action->data().toUInt();
            if (!m_window->HasCommandHandler(command)) {
                EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
            }
        }
    }
    // The view's own buttons are built: the text inserts are live.
    for (uint32_t command : {ID_INSERT_TEXT_WINDOW, ID_INSERT_CRAWL, ID_INSERT_ROLL, ID_INSERT_TYPE_ON, ID_INSERT_CLOCK,
                             ID_INSERT_TIMER, ID_INSERT_SPLINE_WINDOW}) {
        ASSERT_NE(Button(command), nullptr) << command;
        EXPECT_TRUE(Button(command)->isEnabled()) << command;
    }
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// The canvas view's announcements to the document's other views.
class HeardFromCanvas : public IDocumentView
{
public:
    explicit HeardFromCanvas(const IDocumentView* canvas) : m_canvas(canvas) {}
    void OnUpdate(IDocumentView* sender, uint32_t hint, void*) override
    {
        if (sender == m_canvas)
            heard.push_back(hint);
    }
    std::vector<uint32_t> heard;

private:
    const IDocumentView* m_canvas;
};

// A change that moves the camera (a scene arrived or left, the stereo
// view) puts the 3D cursor back at the insert depth at the next insert,
// which tells the other views once; an edit of an object that is no camera
// and a plain refresh do not, nor does a second insert.
TEST_F(CanvasInsertCommands, AfterTheCameraMovedTheNextInsertResetsTheCursorDepth)
{
    HeardFromCanvas views(m_view);
    m_editor->Document().AddView(&views);
    ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW));
    CNode* text = Named("2D Text 1");
    ASSERT_NE(text, nullptr);
    struct Case
    {
        const char* name;
        uint32_t hint;
        void* object;
        bool resets;
    };
    const Case cases[] = {
        {"scene arrived", hint::kUpdatesResumed, nullptr, true},
        {"scene left", hint::kUpdatesSuspended, nullptr, true},
        {"stereo view", hint::kStereoChanged, nullptr, true},
        {"text window edited", hint::kAttributeChanged, text, false},
        {"refresh", hint::kRefresh, nullptr, false},
    };
    for (const Case& c : cases) {
        m_editor->Document().UpdateAllViews(nullptr, c.hint, c.object);
        if (c.hint == hint::kUpdatesResumed) {
            EXPECT_EQ(m_view->GetInsertPoint(), (std::array<double, 3>{0.0, 0.0, CMfcglView::kInsertDepth}));
        }
        views.heard.clear();
        ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW)) << c.name;
        EXPECT_EQ(views.heard.size(), c.resets ? 1u : 0u) << c.name;
        EXPECT_DOUBLE_EQ(m_view->GetCursor().scene[2], CMfcglView::kInsertDepth) << c.name;
        views.heard.clear();
        ASSERT_TRUE(Press(ID_INSERT_TEXT_WINDOW)) << c.name;
        EXPECT_TRUE(views.heard.empty()) << c.name << ": the second insert";
    }
    m_editor->Document().RemoveView(&views);
}

} // namespace
} // namespace orvia::test
