// The rules editor through the program's main window (offscreen): Window >
// "Conditional Transitions..." opens "Conditional Transition" on the canvas
// scene's rules and opens the script's With block; a rule whose content
// condition is the lower third's title picked from the template list is
// tested against the scene on the first output ("Rule Resolved True", its
// update-in response named, nothing applied); "Close" records the rules as
// script and ends the block.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "transitions/ConditionText.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/rules/TransitionRulesMgr.h"
#include "ui/MainFrameWnd.h"
#include "ui/MainMenuBar.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "ui/transitiondialogs/ConditionalTransitionIds.h"
#include "ui/texttools/WideRichEdit.h"
#include "ui/transitiondialogs/TestResultsDlg.h"
#include "ui/transitiondialogs/TransitionConditionDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace rules_editor_window_test {

namespace ids = orvia::ui::rules::ids;

class EditorScript : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

bool PickWindowMenuItem(CMainFrameWnd& window, uint32_t command, QString* text)
{
    for (QAction* top : window.GetMenuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        Q_EMIT menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item->data().toUInt() != command || !item->isEnabled())
                continue;
            *text = item->text();
            item->trigger();
            QApplication::processEvents();
            return true;
        }
    }
    return false;
}

// The canvas's lower third: a text window "Lower Third" whose field "Title"
// reads `title`.
void AddEditorLowerThird(CSceneGraph& scene, const QString& title)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    tagTemplate0 settings;
    settings.placement = orvia::engine2d::Rect32{0, 0, 300, 40};
    settings.number = 1;
    settings.name = QStringLiteral("Title");
    settings.text = title;
    ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
    window->RecordAllTemplateTexts();
    auto* node = new CNode(window, nullptr, true);
    node->SetName(QStringLiteral("Lower Third"));
    scene.AddLink(node, nullptr, -1, false);
}

void ClickControl(orvia::ui::CConditionalTransitionDlg& editor, int32_t id)
{
    auto* button = dynamic_cast<QAbstractButton*>(editor.Control(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

class RulesEditorWindow : public orvia::test::InProcessProgramTest
{
};

TEST_F(RulesEditorWindow, TheWindowMenuOpensTheEditorThatTestsAndRecordsTheRules)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = App().GetMainWindow();
    ASSERT_NE(window, nullptr);
    auto* transitions = orvia::Service<orvia::ui::IConditionalTransitions>();
    ASSERT_NE(transitions, nullptr);
    auto* editor = dynamic_cast<orvia::ui::CConditionalTransitionDlg*>(transitions->TransitionDialog());
    ASSERT_NE(editor, nullptr) << "made with the main window";
    EXPECT_FALSE(editor->isVisible());

    CTimelineDoc* document = App().GetTimelineDoc();
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    canvas->SetMessageName(QStringLiteral("Headlines"));
    AddEditorLowerThird(*canvas, QStringLiteral("Breaking: storm warning"));
    auto* rules = dynamic_cast<CTransitionRulesMgr*>(&canvas->GetTransitionRules());
    ASSERT_NE(rules, nullptr);
    // A scene on the first output.
    auto* output = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBuffer());
    ASSERT_NE(output, nullptr);
    auto onAir = std::make_unique<CSceneGraph>(false);
    onAir->SetMessageName(QStringLiteral("Weather"));
    auto* item = new orvia::CPlayItem(std::move(onAir));
    ASSERT_TRUE(output->GetOutputSceneManager()->AddToPlayMap(item, nullptr));

    EditorScript script;
    {
        orvia::ScopedService<orvia::IMacroRecorder> recording(&script);
        QString text;
        ASSERT_TRUE(PickWindowMenuItem(*window, orvia::cmd::ID_WINDOW_CONDITIONAL_TRANSITIONS, &text));
        EXPECT_EQ(text, QStringLiteral("&Conditional Transitions..."));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->Manager(), rules);
        EXPECT_EQ(script.lines, QStringList{QStringLiteral("With ActiveCanvas.Scene.RulesManager\r\n")});

        ClickControl(*editor, ids::kAddRule);
        ClickControl(*editor, ids::kTriggerRead);
        ClickControl(*editor, ids::kIf);
        auto* type = dynamic_cast<QComboBox*>(editor->Control(ids::kConditionType));
        ASSERT_NE(type, nullptr);
        type->setCurrentIndex(CTransitionCondition::kKindContent);
        ClickControl(*editor, ids::kAddCondition);
        ASSERT_EQ(rules->GetRuleCount(), 1);
        ASSERT_EQ(rules->GetRuleAt(0)->GetConditionCount(), 1);
        EXPECT_TRUE(rules->GetRuleAt(0)->OnEventRead());
        auto* updateIn = dynamic_cast<QComboBox*>(editor->Control(ids::kUpdateIn));
        ASSERT_NE(updateIn, nullptr);
        updateIn->setEditText(QStringLiteral("Flash In"));
        editor->Commit();

        // The condition: the title of the lower third begins with "Breaking".
        orvia::ui::CTransitionConditionDlg* panel = editor->ShownPanel();
        ASSERT_NE(panel, nullptr);
        auto* candidates = dynamic_cast<QListWidget*>(panel->Control(5527));
        ASSERT_NE(candidates, nullptr);
        ASSERT_GE(candidates->count(), 1);
        EXPECT_EQ(candidates->item(0)->text(), QStringLiteral("Title {Lower Third} "));
        candidates->item(0)->setSelected(true);
        dynamic_cast<QComboBox*>(panel->Control(5535))->setCurrentIndex(orvia::conditions::kMatchBeginsWith);
        dynamic_cast<orvia::ui::CWideRichEdit*>(panel->Control(5529))->SetWindowTextW(QStringLiteral("Breaking"));
        dynamic_cast<QAbstractButton*>(panel->Control(5538))->click();
        const auto& title = static_cast<const CTransitionConditionContent&>(*rules->GetRuleAt(0)->GetConditionAt(0));
        EXPECT_EQ(title.GetNames(), "Title {Lower Third}");
        EXPECT_EQ(title.GetContent(), QStringLiteral("Breaking"));
        EXPECT_TRUE(title.GetCheckScenesInternal());

        QString report;
        QTimer::singleShot(0, [&report] {
            if (auto* results = dynamic_cast<orvia::ui::CTestResultsDlg*>(QApplication::activeModalWidget())) {
                report = results->Report();
                results->accept();
            }
        });
        ClickControl(*editor, ids::kTestAll);
        EXPECT_TRUE(report.contains(
            QStringLiteral("Scenes Evaluating. Internal Named: Headlines  External Named: Weather  FB: Active\n"
                           "\tRule \"\", 1 conditions\n"
                           "\t\tRule Resolved True\n"
                           "\t\t\tIf Responses\n"
                           "\t\t\t Set UpdateIn on Headlines to Flash In\n")))
            << report.toStdString();
        EXPECT_NE(canvas->GetRoleName(1), QStringLiteral("Flash In")) << "a test applies nothing";

        ClickControl(*editor, ids::kClose);
        EXPECT_FALSE(editor->isVisible());
    }
    ASSERT_GE(script.lines.size(), 4);
    EXPECT_EQ(script.lines.count(QStringLiteral("With ActiveCanvas.Scene.RulesManager\r\n")), 1);
    EXPECT_TRUE(script.lines.contains(QStringLiteral("     .AddEmptyRule(0)")));
    EXPECT_EQ(script.lines.back(), QStringLiteral("\r\nEnd With\r\n"));

    // The main window's close: the editor lets go of the rules.
    auto* ruleList = dynamic_cast<QListWidget*>(editor->Control(ids::kRuleList));
    ASSERT_NE(ruleList, nullptr);
    editor->Refresh();
    ASSERT_EQ(editor->Manager(), rules);
    ASSERT_GT(ruleList->count(), 0);
    document->SetModified(false);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(editor->Manager(), nullptr);
    EXPECT_EQ(ruleList->count(), 0);

    output->GetOutputSceneManager()->ClearScene();
}

} // namespace rules_editor_window_test
