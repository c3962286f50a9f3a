// The canvas view's steps that other subsystems carry out, each through its
// port with a fake installed: the editing bars and the clock/timer dialog
// made at the view's creation and let go of at its end, the template bars'
// targets, the active 3D template, a font replaced in the scene's
// templates, the 3D object import and its failure message, the colour-code
// dialog, the scene view, the playlists' play state and the text-edit
// property page. Without the ports each step does nothing (or fails as its
// port says).

#include "views/MfcglView.h"

#include "objects2d/background/Background.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "gl/DualGL.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "views/CanvasOutputs.h"
#include "views/ports/CanvasEventClients.h"
#include "views/ports/ClockTimerDialog.h"
#include "views/ports/ColorPicker.h"
#include "views/ports/ImportFileChoice.h"
#include "views/ports/Object3DImport.h"
#include "views/ports/PreloadTimeEntry.h"
#include "views/ports/SceneGraphRefresh.h"
#include "views/ports/SdBoardFamily.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEditPropertyPage.h"

#include "support/LogCapture.h"
#include "support/WidgetApplication.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using orvia::views::EditingBar;

const CS kPortsCanvas(320, 180, 1, 1, 0, 0, 25.0f);

// Templates are the 3D text subsystem's objects; the view only passes their
// addresses on, so two words of the test stand for two templates.
struct PortTemplates
{
    int first = 0;
    int second = 0;
    C3DTemplate* First() { return reinterpret_cast<C3DTemplate*>(&first); }
    C3DTemplate* Second() { return reinterpret_cast<C3DTemplate*>(&second); }
};

const char* BarName(EditingBar bar)
{
    switch (bar) {
    case EditingBar::TemplateBar:
        return "template";
    case EditingBar::Template3DBar:
        return "3d template";
    case EditingBar::Object2DDialog:
        return "2d object";
    case EditingBar::Object3DDialog:
        return "3d object";
    }
    return "";
}

class FakePropertyBar : public orvia::views::IPropertyBar
{
public:
    void CreateBars(CMfcglView& view, CTimelineDoc* document) override
    {
        calls.push_back("create");
        createdFor = &view;
        createdWith = document;
    }
    bool IsBarShown(const CMfcglView&, EditingBar bar) const override { return shown.count(bar) != 0; }
    void HideBar(CMfcglView&, EditingBar bar) override
    {
        calls.push_back(std::string("hide ") + BarName(bar));
        shown.erase(bar);
    }
    void RefreshTemplateBar(CMfcglView&) override { calls.push_back("refresh"); }
    void LoadTemplateRecord(CMfcglView&, const tagTemplate0&, int32_t, bool) override { calls.push_back("load"); }
    void ShowBar(CMfcglView&, EditingBar bar) override
    {
        calls.push_back(std::string("show ") + BarName(bar));
        shown.insert(bar);
    }
    void SetTemplateBarTarget(CMfcglView&, CNode& window) override
    {
        calls.push_back("target");
        target = &window;
    }
    void Set3DTemplateBarTarget(CMfcglView&, CNode& node, C3DTemplate* active) override
    {
        calls.push_back("3d target");
        target3D = &node;
        template3D = active;
    }
    void SetDialogTarget(CMfcglView&, EditingBar dialog, CPrimitive* primitive) override
    {
        dialogTargets[dialog] = primitive;
    }
    bool ShowsOnClick(EditingBar dialog) const override { return showsOnClick.count(dialog) != 0; }
    bool AreTemplatePropertiesShown() const override { return templateProperties; }
    void SetAnimationFrameRate(double rate) override { rates.push_back(rate); }
    void ShowTemplatePage() override { calls.push_back("template page"); }
    void ClearTemplateBarLinks(CMfcglView&, bool) override {}
    void RefreshPages(CTimelineDoc*, CSceneGraph*) override {}
    bool GetFieldDefinition(CMfcglView&, tagTemplate0*) override { return false; }
    void DetachView(const CMfcglView& view) override
    {
        calls.push_back("detach");
        detached = &view;
    }

    std::set<EditingBar> shown;
    std::map<EditingBar, CPrimitive*> dialogTargets;
    std::set<EditingBar> showsOnClick;
    std::vector<double> rates;
    bool templateProperties = false;
    std::vector<std::string> calls;
    const CMfcglView* createdFor = nullptr;
    const CTimelineDoc* createdWith = nullptr;
    const CMfcglView* detached = nullptr;
    CNode* target = nullptr;
    CNode* target3D = nullptr;
    C3DTemplate* template3D = nullptr;
};

class FakeClockTimerDialog : public orvia::views::IClockTimerDialog
{
public:
    QWidget* ClockTimerDialog(bool create) override
    {
        requests.push_back(create);
        if (create)
            made = true;
        return made ? &dialog : nullptr;
    }
    QWidget dialog;
    bool made = false;
    std::vector<bool> requests;
};

class FakeTemplates3D : public orvia::views::I3DTemplates
{
public:
    C3DTemplate* TemplateOfNode(CNode& node) override
    {
        const auto found = templates.find(&node);
        return found == templates.end() ? nullptr : found->second;
    }
    void ReleaseCacheResources() override
    {
        ++releases;
        contextCurrentAtRelease = orvia::EglContext::Current() != nullptr;
    }
    bool HitTextArea(C3DTemplate& active, int32_t x, int32_t y) override
    {
        hits.push_back({&active, x, y});
        return true;
    }
    struct Hit
    {
        C3DTemplate* active;
        int32_t x;
        int32_t y;
        bool operator==(const Hit&) const = default;
    };
    std::vector<Hit> hits;
    int32_t ReplaceFont(CSceneGraph& scene, const EFFPAR&, const LOGFONTA& font) override
    {
        replacedIn = &scene;
        fontHeight = font.lfHeight;
        return changed;
    }
    bool ShiftTemplateRow(C3DTemplate& active, int32_t direction, bool withFollowingLines) override
    {
        shifts.push_back({&active, direction, withFollowingLines});
        return true;
    }
    struct Shift
    {
        C3DTemplate* active;
        int32_t direction;
        bool withFollowingLines;
        bool operator==(const Shift&) const = default;
    };
    std::vector<Shift> shifts;
    bool NudgeTemplate(C3DTemplate& active, int32_t code) override
    {
        nudges.push_back({&active, code});
        return true;
    }
    std::vector<std::pair<C3DTemplate*, int32_t>> nudges;
    std::map<CNode*, C3DTemplate*> templates;
    int32_t releases = 0;
    bool contextCurrentAtRelease = false;
    CSceneGraph* replacedIn = nullptr;
    int32_t fontHeight = 0;
    int32_t changed = 0;
};

class FakeTextEditPage : public orvia::views::ITextEditPropertyPage
{
public:
    void ResetPendingInput() override { ++resets; }
    void DetachView(const CMfcglView& view) override { detached = &view; }
    uint32_t ModifyEventMask(uint32_t) override { return 0; }
    void SetEventMask(uint32_t) override {}
    void LoadTemplate(C3DTemplate&, bool) override {}
    int32_t resets = 0;
    const CMfcglView* detached = nullptr;
};

class CanvasViewPorts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_document = std::make_unique<CTimelineDoc>(std::make_unique<orvia::CFrameBufferMgr>());
        m_document->OnNewDocument();
        m_documentService = std::make_unique<orvia::ScopedService<orvia::ISceneDocument>>(m_document.get());
        m_document->GetFrameBufferMgr()->StartFrameBuffers();
        m_outputs = std::make_unique<orvia::CCanvasOutputs>(*m_document->GetFrameBufferMgr(), kPortsCanvas);
        m_outputs->Bind(nullptr);
        m_scene = m_outputs->CurrentFrameBuffer()->GetScene();
        ASSERT_NE(m_scene, nullptr);
        m_first = AddPortNode(orvia::test::MakeNode(0, QStringLiteral("First"), m_scene));
        m_second = AddPortNode(orvia::test::MakeNode(0, QStringLiteral("Second"), m_scene));
        m_view = std::make_unique<CMfcglView>(m_document.get());
    }
    void TearDown() override
    {
        m_view.reset();
        if (m_outputs)
            m_outputs->Unbind();
        m_outputs.reset();
        if (m_document) {
            m_document->OnCloseDocument();
            m_document->GetFrameBufferMgr()->DeleteAll();
        }
        m_documentService.reset();
        m_document.reset();
    }
    CNode* AddPortNode(CNode* node)
    {
        node->AddRef();
        EXPECT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
        node->Release();
        return node;
    }
    void Select(CNode* node)
    {
        if (node)
            m_document->SelectNode(node, true, false, false);
        else
            m_document->SetCurrentNode(nullptr);
        ASSERT_EQ(m_document->GetSelectedNode(), node);
    }
    bool HasGL() const { return orvia::EglContext::Root() != nullptr; }
    int CountNamed(const QString& name) const
    {
        int n = 0;
        for (CNode* node = m_scene->FindNodeW(name, nullptr); node; node = m_scene->FindNodeW(name, node))
            ++n;
        return n;
    }

    std::unique_ptr<CTimelineDoc> m_document;
    std::unique_ptr<orvia::ScopedService<orvia::ISceneDocument>> m_documentService;
    std::unique_ptr<orvia::CCanvasOutputs> m_outputs;
    CSceneGraph* m_scene = nullptr;
    CNode* m_first = nullptr;
    CNode* m_second = nullptr;
    std::unique_ptr<CMfcglView> m_view;
};

// The view's creation makes its bars for itself and its document and takes
// the process's clock/timer dialog (making it); its end lets go of the
// dialog and has the bars, the text-edit page and the template cache (with
// the view's context current) forget it.
TEST_F(CanvasViewPorts, TheViewsCreationMakesItsBarsAndTakesTheClockDialogAndItsEndLetsGoOfThem)
{
    if (!HasGL())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    FakePropertyBar bars;
    FakeClockTimerDialog clocks;
    FakeTemplates3D templates;
    FakeTextEditPage page;
    orvia::ScopedService<orvia::views::IPropertyBar> barsService(&bars);
    orvia::ScopedService<orvia::views::IClockTimerDialog> clockService(&clocks);
    orvia::ScopedService<orvia::views::I3DTemplates> templateService(&templates);
    orvia::ScopedService<orvia::views::ITextEditPropertyPage> pageService(&page);

    ASSERT_TRUE(m_view->OnCreate());
    EXPECT_EQ(bars.calls, (std::vector<std::string>{"create"}));
    EXPECT_EQ(bars.createdFor, m_view.get());
    EXPECT_EQ(bars.createdWith, m_document.get());
    EXPECT_EQ(clocks.requests, (std::vector<bool>{true}));
    EXPECT_EQ(m_view->GetClockTimerDlg(), &clocks.dialog);
    // Asking again without creating keeps the existing dialog.
    EXPECT_EQ(m_view->SetClockTimerDlg(false), &clocks.dialog);

    const CMfcglView* view = m_view.get();
    m_view.reset();
    EXPECT_EQ(bars.detached, view);
    EXPECT_EQ(page.detached, view);
    EXPECT_EQ(templates.releases, 1);
    EXPECT_TRUE(templates.contextCurrentAtRelease);
}

class FakeSdBoards : public orvia::views::ISdBoardFamily
{
public:
    void CreateSqueezebackDialog(CMfcglView& view) override { calls.emplace_back("create", &view); }
    void ReleaseView(CMfcglView& view) override { calls.emplace_back("release", &view); }
    bool HasSqueezebackBuffer() const override { return squeezeback; }
    void RunSqueezebackDesigner(CMfcglView& view) override { calls.emplace_back("designer", &view); }
    bool squeezeback = false;
    std::vector<std::pair<std::string, const CMfcglView*>> calls;
};

// With the SD board family in use the view's creation makes its squeezeback
// dialog, and its end lets go of it and of the board's memory.
TEST_F(CanvasViewPorts, TheSdBoardsSqueezebackDialogComesAndGoesWithTheView)
{
    if (!HasGL())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    FakeSdBoards boards;
    orvia::ScopedService<orvia::views::ISdBoardFamily> service(&boards);
    ASSERT_TRUE(m_view->OnCreate());
    const CMfcglView* view = m_view.get();
    ASSERT_EQ(boards.calls.size(), 1u);
    EXPECT_EQ(boards.calls[0], std::make_pair(std::string("create"), view));
    m_view.reset();
    ASSERT_EQ(boards.calls.size(), 2u);
    EXPECT_EQ(boards.calls[1], std::make_pair(std::string("release"), view));
}

TEST_F(CanvasViewPorts, WithoutTheSubsystemsTheViewHasNoBarsNoClockDialogAndNoTemplate)
{
    EXPECT_EQ(m_view->SetClockTimerDlg(true), nullptr);
    EXPECT_EQ(m_view->GetClockTimerDlg(), nullptr);
    Select(m_first);
    EXPECT_EQ(m_view->GetActiveTemplate(), nullptr);
    EXPECT_EQ(m_view->SetTemplateBarTarget(), 0);
    EXPECT_TRUE(m_view->SelectTemplateWindow(m_second, false));
    m_view->CloseTemplateBars();
    EXPECT_EQ(m_view->ReplaceFontInScene(EFFPAR{}, LOGFONTA{}), 0);
    m_view->ShowColorDialog(0);
    m_view->RefreshSceneView();
    m_view->ResetTextEditFocus();
    Select(nullptr);
    EXPECT_EQ(m_view->SetTemplateBarTarget(), -1);
}

TEST_F(CanvasViewPorts, TheActiveTemplateIsTheOneSetElseTheSelectedNodesTemplate)
{
    FakeTemplates3D templates;
    PortTemplates made;
    templates.templates[m_first] = made.First();
    orvia::ScopedService<orvia::views::I3DTemplates> service(&templates);

    Select(nullptr);
    EXPECT_EQ(m_view->GetActiveTemplate(), nullptr);
    Select(m_first);
    EXPECT_EQ(m_view->GetActiveTemplate(), made.First());
    Select(m_second);
    EXPECT_EQ(m_view->GetActiveTemplate(), nullptr) << "a node without a template";
    m_view->SetTemplateOverride(made.Second());
    EXPECT_EQ(m_view->GetActiveTemplate(), made.Second());
    Select(m_first);
    EXPECT_EQ(m_view->GetActiveTemplate(), made.Second()) << "the template set explicitly comes first";
    m_view->SetTemplateOverride(nullptr);
    EXPECT_EQ(m_view->GetActiveTemplate(), made.First());
}

// The eight row shifts move the caret line of the template under edit, in
// their directions, with the lines after it while the row shift is locked;
// without a template the shared ids are not the template's.
TEST_F(CanvasViewPorts, RowShiftsMoveTheActiveTemplatesCaretLine)
{
    FakeTemplates3D templates;
    PortTemplates made;
    templates.templates[m_first] = made.First();
    orvia::ScopedService<orvia::views::I3DTemplates> service(&templates);
    namespace cmd = orvia::cmd;
    const struct
    {
        uint32_t command;
        int32_t direction;
    } cases[] = {
        {cmd::ID_CANVAS_FAST_FORWARD, 2},  {cmd::ID_CANVAS_FAST_REVERSE, 1}, {cmd::ID_SHIFT_ROW_UP, 3},
        {cmd::ID_SHIFT_ROW_DOWN, 4},       {cmd::ID_SAVE_KEYFRAME_FILE, 11}, {cmd::ID_LOAD_KEYFRAME_FILE, 12},
        {cmd::ID_SUPER_SHIFT_ROW_LEFT, 10}, {cmd::ID_SUPER_SHIFT_ROW_DOWN, 13},
    };

    Select(m_first);
    for (const auto& c : cases) {
        templates.shifts.clear();
        m_view->OnCommand(c.command);
        ASSERT_EQ(templates.shifts.size(), 1u) << c.command;
        EXPECT_EQ(templates.shifts[0], (FakeTemplates3D::Shift{made.First(), c.direction, false})) << c.command;
    }
    m_view->OnCommand(cmd::ID_ROW_SHIFT_LOCK);
    templates.shifts.clear();
    m_view->OnCommand(cmd::ID_SHIFT_ROW_DOWN);
    ASSERT_EQ(templates.shifts.size(), 1u);
    EXPECT_TRUE(templates.shifts[0].withFollowingLines) << "the lock takes the later lines along";
    m_view->OnCommand(cmd::ID_ROW_SHIFT_LOCK);

    Select(m_second);
    templates.shifts.clear();
    m_view->OnCommand(cmd::ID_SHIFT_ROW_UP);
    EXPECT_TRUE(templates.shifts.empty()) << "a node without a template";
}

// Ctrl+Alt with an arrow (with Shift ten times as far) nudges the template
// under edit by its key codes; without a template the keys shift the page.
TEST_F(CanvasViewPorts, CtrlAltArrowsNudgeTheActiveTemplate)
{
    FakeTemplates3D templates;
    PortTemplates made;
    templates.templates[m_first] = made.First();
    orvia::ScopedService<orvia::views::I3DTemplates> service(&templates);
    const Qt::KeyboardModifiers nudge = Qt::ControlModifier | Qt::AltModifier;
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int32_t code;
    } cases[] = {
        {Qt::Key_Left, nudge, 1},                      {Qt::Key_Right, nudge, 2},
        {Qt::Key_Up, nudge, 3},                        {Qt::Key_Down, nudge, 4},
        {Qt::Key_Left, nudge | Qt::ShiftModifier, 10}, {Qt::Key_Right, nudge | Qt::ShiftModifier, 11},
        {Qt::Key_Up, nudge | Qt::ShiftModifier, 12},   {Qt::Key_Down, nudge | Qt::ShiftModifier, 13},
    };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_view.get(), &event);
    };

    Select(m_first);
    for (const auto& c : cases) {
        templates.nudges.clear();
        press(c.key, c.modifiers);
        ASSERT_EQ(templates.nudges.size(), 1u) << c.code;
        EXPECT_EQ(templates.nudges[0], std::pair(made.First(), c.code));
    }
    templates.nudges.clear();
    press(Qt::Key_Left, Qt::AltModifier);
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(templates.nudges.empty()) << "Ctrl and Alt both make the nudge";

    Select(m_second);
    press(Qt::Key_Left, nudge);
    EXPECT_TRUE(templates.nudges.empty()) << "a node without a template: the page shifts";
}

// A click on the active template goes to its text areas with y from the
// bottom of the current view angle's viewport; not while the four angles
// show, nor without a template.
TEST_F(CanvasViewPorts, AClickOnTheActiveTemplateIsHandedOnFromTheViewportsBottom)
{
    FakeTemplates3D templates;
    PortTemplates made;
    templates.templates[m_first] = made.First();
    orvia::ScopedService<orvia::views::I3DTemplates> service(&templates);
    orvia::CFrameBuffer* buffer = m_view->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).SetViewport(0, 0, 320, 180);

    Select(m_second);
    EXPECT_FALSE(m_view->TemplateHitAt(QPoint(10, 30))) << "no template";
    Select(m_first);
    EXPECT_TRUE(m_view->TemplateHitAt(QPoint(10, 30)));
    EXPECT_EQ(templates.hits, (std::vector<FakeTemplates3D::Hit>{{made.First(), 10, 150}}));
    m_view->SetMultiView(true);
    EXPECT_FALSE(m_view->TemplateHitAt(QPoint(10, 30))) << "the four angles show";
    m_view->SetMultiView(false);
    EXPECT_EQ(templates.hits.size(), 1u);
}

// The 3D template bar follows the selection, with the selection's template;
// without a selection it is hidden (where it is shown) and the answer is -1.
TEST_F(CanvasViewPorts, TheTemplateBarTargetFollowsTheSelection)
{
    FakePropertyBar bars;
    FakeTemplates3D templates;
    PortTemplates made;
    templates.templates[m_first] = made.First();
    orvia::ScopedService<orvia::views::IPropertyBar> barsService(&bars);
    orvia::ScopedService<orvia::views::I3DTemplates> templateService(&templates);

    struct Case
    {
        const char* name;
        int selected; // 0 the first node, 1 the second, -1 none
        bool barShown;
        int32_t answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a node with a template", 0, true, 0, {"3d target"}},
        {"a node without one", 1, false, 0, {"3d target"}},
        {"no selection, bar shown", -1, true, -1, {"hide 3d template"}},
        {"no selection, bar hidden", -1, false, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNode* node = c.selected < 0 ? nullptr : (c.selected == 0 ? m_first : m_second);
        Select(node);
        bars.calls.clear();
        bars.shown.clear();
        if (c.barShown)
            bars.shown.insert(EditingBar::Template3DBar);
        bars.target3D = nullptr;
        EXPECT_EQ(m_view->SetTemplateBarTarget(), c.answer);
        EXPECT_EQ(bars.calls, c.calls);
        if (node) {
            EXPECT_EQ(bars.target3D, node);
            EXPECT_EQ(bars.template3D, node == m_first ? made.First() : nullptr);
        }
    }
}

// Another node's text window becoming the edited window: the template bar
// reads again, the 3D bar is hidden while the template properties show, the
// window is the template bar's target and the 3D bar follows the selection.
TEST_F(CanvasViewPorts, SelectingAnotherNodesTextWindowRetargetsTheTemplateBars)
{
    FakePropertyBar bars;
    orvia::ScopedService<orvia::views::IPropertyBar> barsService(&bars);
    Select(m_first);

    struct Case
    {
        const char* name;
        bool templateProperties;
        bool barShown;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"template properties shown", true, true, {"refresh", "hide 3d template", "target", "3d target"}},
        {"template properties shown, bar hidden", true, false, {"refresh", "target", "3d target"}},
        {"other properties shown", false, true, {"refresh", "target", "3d target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bars.calls.clear();
        bars.shown.clear();
        if (c.barShown)
            bars.shown.insert(EditingBar::Template3DBar);
        bars.templateProperties = c.templateProperties;
        EXPECT_TRUE(m_view->SelectTemplateWindow(m_second, false));
        EXPECT_EQ(bars.calls, c.calls);
        EXPECT_EQ(bars.target, m_second);
        EXPECT_EQ(bars.target3D, m_first);
    }

    bars.calls.clear();
    EXPECT_FALSE(m_view->SelectTemplateWindow(m_first, false)) << "the selected node's own window";
    EXPECT_FALSE(m_view->SelectTemplateWindow(nullptr, false));
    EXPECT_TRUE(bars.calls.empty());
}

TEST_F(CanvasViewPorts, ClosingTheTemplateBarsHidesTheShownOnesOnly)
{
    FakePropertyBar bars;
    orvia::ScopedService<orvia::views::IPropertyBar> barsService(&bars);
    struct Case
    {
        std::set<EditingBar> shown;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{}, {}},
        {{EditingBar::Template3DBar, EditingBar::Object2DDialog, EditingBar::Object3DDialog},
         {"hide 3d template", "hide 2d object", "hide 3d object"}},
        {{EditingBar::Object3DDialog}, {"hide 3d object"}},
        // The 2D template bar stays: it is not one of the closed bars.
        {{EditingBar::TemplateBar, EditingBar::Object2DDialog}, {"hide 2d object"}},
    };
    for (const Case& c : cases) {
        bars.calls.clear();
        bars.shown = c.shown;
        m_view->CloseTemplateBars();
        EXPECT_EQ(bars.calls, c.calls);
    }
}

TEST_F(CanvasViewPorts, AFontIsReplacedInTheCurrentScenesTemplates)
{
    FakeTemplates3D templates;
    templates.changed = 2;
    orvia::ScopedService<orvia::views::I3DTemplates> service(&templates);
    LOGFONTA font{};
    font.lfHeight = -40;
    EXPECT_EQ(m_view->ReplaceFontInScene(EFFPAR{}, font), 2);
    EXPECT_EQ(templates.replacedIn, m_scene);
    EXPECT_EQ(templates.fontHeight, -40);

    CMfcglView detached(nullptr);
    templates.replacedIn = nullptr;
    EXPECT_EQ(detached.ReplaceFontInScene(EFFPAR{}, font), 0) << "no scene without a document";
    EXPECT_EQ(templates.replacedIn, nullptr);
}

// A notifying change of the canvas standard gives the animation dialog the
// new rate; a quiet one does not.
TEST_F(CanvasViewPorts, TheAnimationDialogTakesTheRateOfANotifyingStandardChange)
{
    FakePropertyBar bar;
    orvia::ScopedService<orvia::views::IPropertyBar> service(&bar);
    CFBView& base = *m_view;
    base.SetCanvasCS(CS(720, 576, 1, 1, 0, 0, 25.0f), false, false);
    EXPECT_TRUE(bar.rates.empty());
    base.SetCanvasCS(CS(1920, 1080, 1, 1, 0, 0, 29.97f), true, false);
    ASSERT_EQ(bar.rates.size(), 1u);
    EXPECT_NEAR(bar.rates[0], 29.97, 1e-4);
}

// The template commands' page: the property bar shows its template page and
// the view's child window becomes the active one with the focus in the view.
TEST_F(CanvasViewPorts, TheTemplatePageIsShownAndTheViewsFrameActivated)
{
    FakePropertyBar bar;
    orvia::ScopedService<orvia::views::IPropertyBar> service(&bar);
    QMdiArea area;
    auto* other = area.addSubWindow(new QWidget);
    auto* frame = new QWidget;
    auto* view = new CMfcglView(m_document.get(), frame);
    (new QVBoxLayout(frame))->addWidget(view);
    QMdiSubWindow* canvas = area.addSubWindow(frame);
    area.show();
    QApplication::setActiveWindow(&area);
    area.setActiveSubWindow(other);
    ASSERT_EQ(area.activeSubWindow(), other);

    view->ShowPropertyPage();
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"template page"}));
    EXPECT_EQ(area.activeSubWindow(), canvas);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

class FakeObjectImport : public orvia::views::I3DObjectImport
{
public:
    std::unique_ptr<CPrimitive> Create3DObject(const QString& file, bool triangleStrips) override
    {
        files.push_back(file);
        strips.push_back(triangleStrips);
        return loads ? std::make_unique<orvia::test::TestPrimitive>() : nullptr;
    }
    bool loads = true;
    QStringList files;
    std::vector<bool> strips;
};

// A 3D object file that cannot be loaded (also when no 3D object code is
// installed) is reported by name in the message box; a loaded one becomes a
// node of the current scene named after the file.
TEST_F(CanvasViewPorts, AFailed3DObjectImportIsReportedByName)
{
    const QString file = QStringLiteral("/media/models/globe.3ds");
    const QString message = QStringLiteral("Failed to import 3D Object /media/models/globe.3ds");
    struct Case
    {
        const char* name;
        bool installed;
        bool loads;
    };
    const Case cases[] = {{"loaded", true, true}, {"refused", true, false}, {"no 3D object code", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeObjectImport importer;
        importer.loads = c.loads;
        orvia::ScopedService<orvia::views::I3DObjectImport> service(c.installed ? &importer : nullptr);
        orvia::PromptCollector prompts;
        const int before = CountNamed(QStringLiteral("globe"));
        EXPECT_EQ(m_view->Import3DObject(file), c.loads);
        EXPECT_EQ(importer.files, c.installed ? QStringList{file} : QStringList{});
        EXPECT_EQ(CountNamed(QStringLiteral("globe")), before + (c.loads ? 1 : 0));
        const std::vector<orvia::PromptRecord> shown = prompts.Records();
        ASSERT_EQ(shown.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_EQ(shown[0].text, message);
        }
    }
}

// The operator's 3D object file and the dialog's triangle-strips check box.
class ChosenObjectFile : public orvia::views::IAssetFileChooser
{
public:
    QString ChooseAssetFile(Kind, QWidget*) override { return file; }
    bool ChoseTriangleStrips() const override { return strips; }
    QString file;
    bool strips = false;
};

// "Import a 3D Object from file" imports the chosen file as the dialog's
// check box says: as triangle strips or as the file gives it.
TEST_F(CanvasViewPorts, TheImportCommandTakesTheTriangleStripsChoice)
{
    FakeObjectImport importer;
    orvia::ScopedService<orvia::views::I3DObjectImport> service(&importer);
    ChosenObjectFile chosen;
    orvia::ScopedService<orvia::views::IAssetFileChooser> chooserService(&chosen);
    chosen.file = QStringLiteral("/media/models/globe.3ds");
    chosen.strips = true;
    m_view->OnImport3DObject();
    chosen.strips = false;
    m_view->OnImport3DObject();
    chosen.file.clear();
    m_view->OnImport3DObject();
    EXPECT_EQ(importer.files, (QStringList{QStringLiteral("/media/models/globe.3ds"),
                                           QStringLiteral("/media/models/globe.3ds")}));
    EXPECT_EQ(importer.strips, (std::vector<bool>{true, false})) << "a cancelled choice imports nothing";
}

class FakeColorPicker : public orvia::views::IColorPicker
{
public:
    void SetColorCodeFlag(bool on) override { calls.push_back(on ? "flag on" : "flag off"); }
    bool HasWindow() const override { return window; }
    void Show() override { calls.push_back("show"); }
    void Create() override { calls.push_back("create"); }
    bool IsPickingScreenColor() const override { return false; }
    void SetPickedColor(uint32_t, uint8_t) override { calls.push_back("picked"); }
    bool IsSolidColor() const override { return true; }
    uint32_t GetColorRef() const override { return 0; }
    int32_t GetTransparencyPercent() const override { return 0; }
    std::unique_ptr<CBackground> MakeRampBackground() const override { return nullptr; }
    void EditSelectionBackground(const CBackground*, uint32_t) override { calls.push_back("selection"); }
    void EditCanvasBackground(uint32_t, bool) override { calls.push_back("canvas"); }
    bool window = false;
    std::vector<std::string> calls;
};

TEST_F(CanvasViewPorts, TheColourCodeDialogSetsItsFlagByModeThenShowsOrIsMade)
{
    struct Case
    {
        int32_t mode;
        bool window;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, true, {"flag on", "show"}},
        {1, true, {"flag off", "show"}},
        {0, false, {"flag on", "create"}},
        {2, false, {"create"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FakeColorPicker picker;
        picker.window = c.window;
        orvia::ScopedService<orvia::views::IColorPicker> service(&picker);
        m_view->ShowColorDialog(c.mode);
        EXPECT_EQ(picker.calls, c.calls);
    }
}

class FakeSceneView : public orvia::views::ISceneView
{
public:
    bool IsShown(const CTimelineDoc&) const override { return shown; }
    void Refresh(CTimelineDoc& document) override { refreshed.push_back(&document); }
    bool shown = false;
    std::vector<CTimelineDoc*> refreshed;
};

TEST_F(CanvasViewPorts, TheSceneViewIsRefreshedOnlyWhileShown)
{
    FakeSceneView sceneView;
    orvia::ScopedService<orvia::views::ISceneView> service(&sceneView);
    m_view->RefreshSceneView();
    EXPECT_TRUE(sceneView.refreshed.empty());
    sceneView.shown = true;
    m_view->RefreshSceneView();
    EXPECT_EQ(sceneView.refreshed, (std::vector<CTimelineDoc*>{m_document.get()}));
}

TEST_F(CanvasViewPorts, TheTextEditPageDropsItsPendingInput)
{
    FakeTextEditPage page;
    orvia::ScopedService<orvia::views::ITextEditPropertyPage> service(&page);
    m_view->ResetTextEditFocus();
    EXPECT_EQ(page.resets, 1);
    EXPECT_EQ(page.detached, nullptr);
}

} // namespace

namespace {

// An event subscriber's sink: events 1 to 4 of the view's event interface,
// each noting its four arguments.
class CaretSink : public orvia::CDispatchObject
{
public:
    CaretSink() = default;
    const orvia::CDispatchMap& DispatchMap() const override
    {
        static const orvia::CDispatchMap map = [] {
            orvia::CDispatchMap table;
            for (const char* name : {"Event1", "SetCursor", "CaretSize", "CaretPosition"}) {
                orvia::DispatchMember member;
                member.name = QString::fromLatin1(name);
                member.parameters = {orvia::VT_I4, orvia::VT_I4, orvia::VT_I4, orvia::VT_I4};
                member.get = [name](orvia::CDispatchObject& self, orvia::DispatchCall& call) {
                    std::vector<int32_t> values;
                    for (size_t i = 0; i < call.Count(); ++i)
                        values.push_back(call.Long(i));
                    static_cast<CaretSink&>(self).events.emplace_back(name, values);
                    return orvia::Variant();
                };
                table.Add(member);
            }
            return table;
        }();
        return map;
    }
    const char* ClassName() const override { return "CaretSink"; }
    void OnFinalRelease() override {}
    std::vector<std::pair<std::string, std::vector<int32_t>>> events;
};

class FakeEventClients : public orvia::views::ICanvasEventClients
{
public:
    bool CaretEventsOn() const override { return caretEvents; }
    std::vector<orvia::CDispatchObject*> Sinks() const override { return sinks; }
    bool caretEvents = true;
    std::vector<orvia::CDispatchObject*> sinks;
};

QRect CaretOf(CMfcglView& view)
{
    return static_cast<QWidget&>(view).inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

intptr_t SendCaret(CMfcglView& view, int32_t w, int32_t h, int32_t x, int32_t y)
{
    const auto halves = [](int32_t low, int32_t high) {
        return static_cast<uintptr_t>((static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF));
    };
    intptr_t result = -1;
    EXPECT_TRUE(orvia::SendMessage(view.GetMessageReceiver(), orvia::msg::UWM_VIEW_CREATE_CARET, halves(w, h),
                                   static_cast<intptr_t>(halves(x, y)), nullptr, 1000, &result));
    return result;
}

} // namespace

// A plug-in's caret reaches the view as its message: without the keyboard
// focus and without the caret-event settings the view makes none; with the
// settings it makes it (signed halves) where the input method composes,
// and the subscribers hear its size and its position with the client size,
// once logged; without subscribers nothing is fired or logged.
TEST_F(CanvasViewPorts, APluginsCaretIsMadeAndPassedOnToTheSubscribers)
{
    m_view->resize(320, 180);
    orvia::test::LogCapture log;
    EXPECT_EQ(SendCaret(*m_view, 2, 18, 40, 60), 0) << "neither the focus nor the settings";

    FakeEventClients clients;
    orvia::ScopedService<orvia::views::ICanvasEventClients> service(&clients);
    clients.caretEvents = false;
    EXPECT_EQ(SendCaret(*m_view, 2, 18, 40, 60), 0) << "settings off";
    EXPECT_NE(CaretOf(*m_view), QRect(40, 60, 2, 18)) << "no caret made";
    clients.caretEvents = true;
    EXPECT_EQ(SendCaret(*m_view, 2, 18, 40, 60), 1) << "no subscribers";
    EXPECT_EQ(CaretOf(*m_view), QRect(40, 60, 2, 18)) << "where the input method composes";
    EXPECT_EQ(m_view->FireCaretEvent3(1, 2, 3, 4), orvia::E_NOTIMPL);

    CaretSink first;
    CaretSink second;
    clients.sinks = {&first, nullptr, &second};
    EXPECT_EQ(SendCaret(*m_view, 3, 20, -5, 7), 1);
    EXPECT_EQ(CaretOf(*m_view), QRect(-5, 7, 3, 20));
    const std::vector<std::pair<std::string, std::vector<int32_t>>> fired = {
        {"CaretSize", {3, 20, 320, 180}}, {"CaretPosition", {-5, 7, 320, 180}}};
    EXPECT_EQ(first.events, fired);
    EXPECT_EQ(second.events, fired);
    EXPECT_EQ(first.RefCount(), 1u) << "each sink is held only for its call";
    EXPECT_EQ(log.Count("PluginEvent", "Firing CreateCaret to server (3 connections)"), 1u);
}

// The squeezeback designer's command is greyed without the board family's
// squeezeback buffer and opens the designer with one; the preload command
// hands the scene's preload to the dialog and keeps what it gives back.
TEST_F(CanvasViewPorts, TheHardwareDialogsOpenThroughTheirPorts)
{
    orvia::cmd::CommandState state;
    ASSERT_TRUE(m_view->OnUpdateCommand(orvia::cmd::ID_SQUEEZE_BACK_DESIGNER, state));
    EXPECT_FALSE(state.enabled) << "no board family";
    m_view->OnCommand(orvia::cmd::ID_SQUEEZE_BACK_DESIGNER);
    FakeSdBoards boards;
    orvia::ScopedService<orvia::views::ISdBoardFamily> service(&boards);
    ASSERT_TRUE(m_view->OnUpdateCommand(orvia::cmd::ID_SQUEEZE_BACK_DESIGNER, state));
    EXPECT_FALSE(state.enabled) << "no buffer squeezes back";
    boards.squeezeback = true;
    ASSERT_TRUE(m_view->OnUpdateCommand(orvia::cmd::ID_SQUEEZE_BACK_DESIGNER, state));
    EXPECT_TRUE(state.enabled);
    m_view->OnCommand(orvia::cmd::ID_SQUEEZE_BACK_DESIGNER);
    ASSERT_EQ(boards.calls.size(), 1u);
    EXPECT_EQ(boards.calls[0], std::make_pair(std::string("designer"), static_cast<const CMfcglView*>(m_view.get())));

    class PreloadAnswer : public orvia::views::IPreloadTimeDialog
    {
    public:
        bool EditPreload(float frameRate, int32_t minimum, int32_t* preload) override
        {
            asked.push_back({frameRate, minimum, *preload});
            *preload = answer;
            return confirm;
        }
        struct Asked
        {
            float rate;
            int32_t minimum;
            int32_t preload;
        };
        std::vector<Asked> asked;
        int32_t answer = 0;
        bool confirm = true;
    } dialog;
    // The message's settings (its preload among them) live on its global
    // light, in the program's property store.
    orvia::test::FakePropertyManager properties;
    m_scene->SetPropertyManager(&properties);
    if (!m_scene->GetGlobalLight())
        AddPortNode(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")));
    ASSERT_NE(m_scene->GetGlobalLight(), nullptr);
    EXPECT_TRUE(m_view->HandlesCommand(orvia::cmd::ID_STREAMING_PRELOAD_FRAME));
    m_view->OnCommand(orvia::cmd::ID_STREAMING_PRELOAD_FRAME);
    EXPECT_EQ(m_scene->GetPreloadFrames(), 2) << "no dialog: the preload stays";
    orvia::ScopedService<orvia::views::IPreloadTimeDialog> dialogService(&dialog);
    struct Case
    {
        int32_t answer;
        bool confirm;
        int32_t kept;
    };
    const Case cases[] = {{45, true, 45}, {90, false, 45}, {0, true, 45}, {1, true, 2}};
    for (const Case& c : cases) {
        dialog.answer = c.answer;
        dialog.confirm = c.confirm;
        m_view->OnCommand(orvia::cmd::ID_STREAMING_PRELOAD_FRAME);
        EXPECT_EQ(m_scene->GetPreloadFrames(), c.kept) << c.answer;
    }
    ASSERT_EQ(dialog.asked.size(), 4u);
    EXPECT_FLOAT_EQ(dialog.asked[0].rate, static_cast<float>(m_outputs->CurrentFrameBuffer()->GetFrameRate()));
    EXPECT_EQ(dialog.asked[0].minimum, 0);
    EXPECT_EQ(dialog.asked[0].preload, 2);
    EXPECT_EQ(dialog.asked[1].preload, 45);
    m_scene->SetPropertyManager(nullptr);
}
