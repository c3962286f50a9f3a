// Ctrl with the Text, Crawl, Roll and Type On commands of the canvas view
// in the running program: each puts a 3D template of its kind on a new
// numbered node at the view's insert point, selected and ready for typing;
// the program's installed template service answers the same insert; a
// text window inserted into an old message is in legacy mode.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/ports/InputState.h"
#include "document/undo/UndoList.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/app/InProcessProgram.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateEditor.h"
#include "text/richtext/RichTextPara.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"
#include "output/framebuffer/FrameBuffer.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEditPropertyPage.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The keyboard, with Ctrl held or not.
class CtrlHeld : public orvia::IInputState
{
public:
    bool ControlDown() const override { return held; }
    bool ShiftDown() const override { return false; }
    bool PrimaryButtonDown() const override { return false; }
    bool ArrowKeyDown() const override { return false; }
    bool held = true;
};

// A macro being recorded.
class RecordedMacro : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// The text edit page: what it is asked to mask and to load, and how far
// the document's history was when its notifications went off and on.
class WatchedTextEditPage : public orvia::views::ITextEditPropertyPage
{
public:
    explicit WatchedTextEditPage(CTimelineDoc& document) : m_document(document) {}
    void ResetPendingInput() override {}
    void DetachView(const CMfcglView&) override {}
    uint32_t ModifyEventMask(uint32_t clear) override
    {
        cleared = clear;
        eventsWhenMasked = m_document.GetUndoList().Count();
        const uint32_t had = mask;
        mask &= ~clear;
        return had;
    }
    void SetEventMask(uint32_t restored) override
    {
        mask = restored;
        eventsWhenRestored = m_document.GetUndoList().Count();
    }
    void LoadTemplate(C3DTemplate& active, bool update) override
    {
        loaded = &active;
        updated = update;
    }
    uint32_t mask = 0x80003;
    uint32_t cleared = 0;
    int32_t eventsWhenMasked = -1;
    int32_t eventsWhenRestored = -1;
    C3DTemplate* loaded = nullptr;
    bool updated = true;

private:
    CTimelineDoc& m_document;
};

// The property bar: how often it was asked for its template page.
class PageCountingBar : public orvia::views::IPropertyBar
{
public:
    void CreateBars(CMfcglView&, CTimelineDoc*) override {}
    bool IsBarShown(const CMfcglView&, orvia::views::EditingBar) const override { return false; }
    void HideBar(CMfcglView&, orvia::views::EditingBar) override {}
    void RefreshTemplateBar(CMfcglView&) override {}
    void LoadTemplateRecord(CMfcglView&, const tagTemplate0&, int32_t, bool) override {}
    void ShowBar(CMfcglView&, orvia::views::EditingBar) override {}
    void SetTemplateBarTarget(CMfcglView&, CNode&) override {}
    void Set3DTemplateBarTarget(CMfcglView&, CNode&, C3DTemplate*) override {}
    void SetDialogTarget(CMfcglView&, orvia::views::EditingBar, CPrimitive*) override {}
    bool ShowsOnClick(orvia::views::EditingBar) const override { return false; }
    bool AreTemplatePropertiesShown() const override { return false; }
    void SetAnimationFrameRate(double) override {}
    void ShowTemplatePage() override { ++templatePages; }
    void ClearTemplateBarLinks(CMfcglView&, bool) override {}
    void RefreshPages(CTimelineDoc*, CSceneGraph*) override {}
    bool GetFieldDefinition(CMfcglView&, tagTemplate0*) override { return false; }
    void DetachView(const CMfcglView&) override {}
    int32_t templatePages = 0;
};

class TemplateInsert : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateInsert, CtrlWithTheTextCommandsInsertsATemplateOfEachKindAtTheInsertPoint)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CtrlHeld ctrl;
    orvia::ScopedService<orvia::IInputState> keyboard(&ctrl);
    RecordedMacro macro;
    auto recording = std::make_unique<orvia::ScopedService<orvia::IMacroRecorder>>(&macro);

    const struct
    {
        void (CMfcglView::*command)();
        int32_t mode;
        const char* statement;
    } commands[] = {
        {&CMfcglView::OnInsertTextWindow, C3DTemplateEditor::kStatic, "ot3DTemplate"},
        {&CMfcglView::OnInsertCrawl, C3DTemplateEditor::kCrawl, "ot3DCrawl"},
        {&CMfcglView::OnInsertRoll, C3DTemplateEditor::kRoll, "ot3DRoll"},
        {&CMfcglView::OnInsertTypeOn, C3DTemplateEditor::kTypeOn, "ot3DTypeOn"},
    };
    int32_t number = 0;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.mode);
        const int32_t eventsBefore = document->GetUndoList().Count();
        (view->*c.command)();
        const QString expected = QStringLiteral("3D Template %1").arg(++number);
        CNode* node = scene->FindNodeW(expected, nullptr);
        ASSERT_NE(node, nullptr) << expected.toStdString();
        ASSERT_NE(node->GetPrimitive(), nullptr);
        EXPECT_EQ(node->GetPrimitive()->GetTypeId(), 24);
        auto* made = dynamic_cast<C3DTemplate*>(node->GetPrimitive());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetAnimationMode(), c.mode);
        EXPECT_EQ(document->GetSelectedNode(scene), node);
        EXPECT_EQ(view->GetActiveTemplate(), made) << "the new template is the one typed into";
        EXPECT_EQ(document->GetUndoList().Count(), eventsBefore + 1) << "one step of the history";
        CAnimationState* state = node->GetAnimationState(node->GetStartFrame(), 0);
        ASSERT_NE(state, nullptr);
        EXPECT_DOUBLE_EQ(state->GetAttribute(orvia::attr::XPosition, false), view->GetInsertPoint()[0]);
        EXPECT_DOUBLE_EQ(state->GetAttribute(orvia::attr::YPosition, false), view->GetInsertPoint()[1]);
        EXPECT_EQ(scene->FindNodeW(QStringLiteral("2D Text %1").arg(number), nullptr), nullptr)
            << "no text window beside it";
        ASSERT_EQ(macro.lines.size(), static_cast<size_t>(number));
        const QString statement = QStringLiteral("ActiveCanvas.Scene.InsertObject(%1)\r\n").arg(QLatin1String(c.statement));
        EXPECT_EQ(macro.lines.back(), statement) << "the template's statement, not the text window's";
    }
    recording.reset();

    // The property bar turns to its template page, the text edit page edits
    // the new template (its notifications held while the node goes into the
    // history, then given back), and a play of the canvas's buffer is
    // cancelled first; a buffer playing nothing gets no cancel request, which
    // would refuse its next start.
    {
        WatchedTextEditPage page(*document);
        PageCountingBar bar;
        orvia::ScopedService<orvia::views::ITextEditPropertyPage> pageService(&page);
        orvia::ScopedService<orvia::views::IPropertyBar> barService(&bar);
        orvia::CFrameBuffer* buffer = view->GetFrameBuffer();
        ASSERT_NE(buffer, nullptr);
        buffer->SetCancelRequested(false);
        const int32_t eventsBefore = document->GetUndoList().Count();
        view->OnInsertTextWindow();
        CNode* node = scene->FindNodeW(QStringLiteral("3D Template %1").arg(++number), nullptr);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(bar.templatePages, 1);
        EXPECT_EQ(page.loaded, node->GetPrimitive());
        EXPECT_FALSE(page.updated);
        EXPECT_EQ(page.cleared, 0x80001u);
        EXPECT_EQ(page.eventsWhenMasked, eventsBefore);
        EXPECT_EQ(page.eventsWhenRestored, eventsBefore + 1);
        EXPECT_EQ(page.mask, 0x80003u) << "the page's own mask back";
        EXPECT_FALSE(buffer->IsCancelRequested()) << "nothing played";

        buffer->SetPlaying(true);
        view->OnInsertCrawl();
        EXPECT_TRUE(buffer->IsCancelRequested()) << "the running play is asked to end";
        ASSERT_NE(scene->FindNodeW(QStringLiteral("3D Template %1").arg(++number), nullptr), nullptr);
        buffer->SetPlaying(false);
        buffer->SetCancelRequested(false);
        // The node of the last insert is the one typed into below.
    }

    // Typed into at once: the keys go into the last template inserted.
    auto* typed = dynamic_cast<C3DTemplate*>(document->GetSelectedNode(scene)->GetPrimitive());
    for (const auto& [code, text] : {std::pair{Qt::Key_O, "O"}, std::pair{Qt::Key_N, "n"}}) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(view, &event);
    }
    ASSERT_NE(typed->GetPara(), nullptr);
    EXPECT_EQ(typed->GetPara()->GetText(), QStringLiteral("On"));
    EXPECT_GT(typed->GetOwnerNode()->GetChildCount(), 0) << "its characters have their glyph nodes";

    // The program's installed service makes the same insert.
    auto* templates = orvia::Service<orvia::views::I3DTemplates>();
    ASSERT_NE(templates, nullptr);
    ASSERT_TRUE(templates->InsertTemplate(*view, *scene, C3DTemplateEditor::kRoll));
    CNode* viaService = scene->FindNodeW(QStringLiteral("3D Template %1").arg(++number), nullptr);
    ASSERT_NE(viaService, nullptr);
    EXPECT_EQ(dynamic_cast<C3DTemplate*>(viaService->GetPrimitive())->GetAnimationMode(), C3DTemplateEditor::kRoll);

    // Without Ctrl the command inserts a text window, which follows the
    // rules of the message's version: older than 7.0 it keeps the node's
    // scale out of its layout; a version text without a number, or none,
    // leaves the window as it comes. A message read from a file carries the
    // version its loader read (the setting is not there).
    ctrl.held = false;
    const struct
    {
        const char* version;
        bool fromFile;
        bool legacy;
    } messages[] = {
        {"Orvia Version 6.5", false, true},   {"Orvia Version 7.0 Build 1200", false, false},
        {"Orvia Version 12.1", false, false}, {"Orvia Version beta", false, false},
        {"Orvia 6.5", false, false},          {"", false, false},
        {"Orvia Version 6.5 Build 1200", true, true}, {"Orvia Version 7.1", true, false},
        {"0.1.0 (Linux)", true, false},
    };
    int32_t windows = 0;
    for (const auto& m : messages) {
        SCOPED_TRACE(m.version);
        if (m.fromFile) {
            scene->RemoveSceneSetting(QStringLiteral("_VersionAndBuild"));
            scene->SetVersionAndBuild(QString::fromLatin1(m.version));
        } else {
            ASSERT_TRUE(scene->SetSceneSettingText(QStringLiteral("_VersionAndBuild"), QString::fromLatin1(m.version)));
        }
        view->OnInsertTextWindow();
        CNode* node = scene->FindNodeW(QStringLiteral("2D Text %1").arg(++windows), nullptr);
        ASSERT_NE(node, nullptr);
        auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetScalingMode() == 1, m.legacy) << "legacy mode is the scaling mode word 1";
        EXPECT_EQ(window->GetApplyNodeScale(), !m.legacy);
    }
}

} // namespace
