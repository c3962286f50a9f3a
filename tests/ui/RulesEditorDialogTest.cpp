// The rules editor "Conditional Transition" and its condition panels on
// the canvas scene of a canvas document: what the controls enable for the
// selection, the script of "Close", the ".ctm" files, the tests' report,
// and how the panels show and store conditions.

#include "EditorTestSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "support/scene/SceneTestSupport.h"
#include "support/AnsweringPresenter.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "document/CanvasHints.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "output/FrameBufferManager.h"
#include "transitions/ConditionText.h"
#include "transitions/ports/RulesHost.h"
#include "transitions/TransitionConditionContent.h"
#include "transitions/TransitionConditionName.h"
#include "transitions/TransitionConditionNumTemplates.h"
#include "transitions/rules/TransitionRulesFactory.h"
#include "transitions/rules/TransitionRulesMgr.h"
#include "ui/ports/ConditionalTransitions.h"
#include "ui/texttools/WideRichEdit.h"
#include "ui/transitiondialogs/ConditionalTransitionDlg.h"
#include "ui/transitiondialogs/ConditionalTransitionIds.h"
#include "ui/transitiondialogs/ConditionalTransitionWindows.h"
#include "ui/transitiondialogs/TestResultsDlg.h"
#include "ui/transitiondialogs/TransitionConditionContentDlg.h"
#include "ui/transitiondialogs/TransitionConditionNameDlg.h"
#include "ui/transitiondialogs/TransitionConditionNumTemplatesDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

namespace {

namespace ruleids = orvia::ui::rules::ids;
using orvia::ui::CConditionalTransitionDlg;

const CS kRulesCanvas(720, 486, 9, 10, 0, 0, 29.97f);

// A key pressed and released on the widget, as the keyboard delivers it.
void PressRulesKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class RulesScript : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.append(line); }
    bool recording = true;
    QStringList lines;
};

// Answers the next modal dialog: a file dialog with `path`, the test
// results with its report kept in `report`.
void AnswerRulesDialog(const QString& path, QString* report = nullptr)
{
    QTimer::singleShot(0, [path, report] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto* results = dynamic_cast<orvia::ui::CTestResultsDlg*>(modal)) {
            *report = results->Report();
            results->accept();
        }
    });
}

// The rules see the canvas document's outputs, as the program's host gives them.
class RulesEditorOutputs : public orvia::IRulesHost
{
public:
    orvia::IFrameBufferManager* GetFrameBufferManager() const override
    {
        CTimelineDoc* document = orvia::Service<CTimelineDoc>();
        return document ? document->GetFrameBufferMgr() : nullptr;
    }
    orvia::INetworkTransitionThread* GetNetworkThread() const override { return nullptr; }
};

class RulesEditorDialog : public ::testing::Test
{
protected:
    RulesEditorDialog()
    {
        orvia::test::WidgetApplication();
        canvas = std::make_unique<orvia::test::EditorCanvas>(kRulesCanvas);
        documentService = std::make_unique<orvia::ScopedService<CTimelineDoc>>(&canvas->Document());
        scene = canvas->Document().GetCurrentScene();
        scene->GetTransformEvent(QStringLiteral("Flash In"), true, false);
        scene->GetTransformEvent(QStringLiteral("Cut Out"), true, false);
        AddLowerThird();
        editor = std::make_unique<CConditionalTransitionDlg>(nullptr);
    }
    ~RulesEditorDialog() override
    {
        editor.reset();
        documentService.reset();
        canvas.reset();
    }

    CTransitionRulesMgr& Rules() { return dynamic_cast<CTransitionRulesMgr&>(scene->GetTransitionRules()); }
    template <typename T = QWidget>
    T* Control(int32_t id)
    {
        auto* control = dynamic_cast<T*>(editor->Control(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Click(int32_t id) { Control<QAbstractButton>(id)->click(); }
    bool Enabled(int32_t id) { return Control(id)->isEnabled(); }
    // The editor shown with the canvas scene's rules, the rule at 0 selected.
    void ShowWithRule()
    {
        editor->show();
        Click(ruleids::kAddRule);
        ASSERT_EQ(editor->SelectedRule(), 0);
    }
    // A text window "Lower Third" with the fields "Title" and "Name".
    void AddLowerThird()
    {
        auto* window = new CWindow2D(CWindow2D::kText);
        int32_t number = 1;
        for (const char* field : {"Title", "Name"}) {
            tagTemplate0 settings;
            settings.placement = orvia::engine2d::Rect32{0, number * 40, 180, number * 40 + 30};
            settings.number = number++;
            settings.name = QString::fromUtf8(field);
            settings.text = QStringLiteral("Storm warning");
            window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        }
        AddNode(window, QStringLiteral("Lower Third"));
    }
    CNode* AddNode(CPrimitive* primitive, const QString& name)
    {
        auto* node = new CNode(primitive, nullptr, true);
        node->SetName(name);
        scene->AddLink(node, nullptr, -1, false);
        return node;
    }

    CTransitionRulesFactory factory;
    orvia::ScopedService<orvia::ITransitionRulesFactory> factoryService{&factory};
    CTransformEventsFactory transitions;
    orvia::ScopedService<orvia::ITransformEventsFactory> transitionsService{&transitions};
    RulesEditorOutputs outputs;
    orvia::ScopedService<orvia::IRulesHost> outputsService{&outputs};
    RulesScript script;
    orvia::ScopedService<orvia::IMacroRecorder> scriptService{&script};
    std::unique_ptr<orvia::test::EditorCanvas> canvas;
    std::unique_ptr<orvia::ScopedService<CTimelineDoc>> documentService;
    CSceneGraph* scene = nullptr;
    std::unique_ptr<CConditionalTransitionDlg> editor;
};

TEST_F(RulesEditorDialog, ControlsCarryTheirIdsLabelsAndTips)
{
    const struct
    {
        int32_t id;
        const char* text;
        const char* tip;
    } controls[] = {
        {ruleids::kAddRule, "Add", "Add a Rule to this scene. A Rule is a Collection of conditions and a response"},
        {ruleids::kTestRule, "Test", "Tests the selected rule as it would normally be executed. Tests against output and canvas"},
        {ruleids::kTriggerRead, "Read", "This rule should respond on message read"},
        {ruleids::kImmediate, "Immediate (Event Driven)", "Response for event/template update rules"},
        {ruleids::kStopOnResponse, "Stop On Response", ""},
        {ruleids::kLoad, "Load", ""},
    };
    for (const auto& control : controls) {
        auto* button = Control<QAbstractButton>(control.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(control.text));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(control.tip)) << control.id;
    }
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Conditional Transition"));
    auto* type = Control<QComboBox>(ruleids::kConditionType);
    ASSERT_EQ(type->count(), 3);
    EXPECT_EQ(type->itemText(1), QStringLiteral("Number of Templates"));
    // The response combos take any text and list the scene's transitions.
    editor->show();
    auto* updateIn = Control<QComboBox>(ruleids::kUpdateIn);
    EXPECT_TRUE(updateIn->isEditable());
    ASSERT_EQ(updateIn->count(), 3);
    EXPECT_EQ(updateIn->itemText(0), QStringLiteral("Cut Out"));
    EXPECT_EQ(updateIn->itemText(1), QStringLiteral("Default"));
    EXPECT_EQ(updateIn->itemText(2), QStringLiteral("Flash In"));
}

TEST_F(RulesEditorDialog, WithoutASelectionOnlyAddIsOn)
{
    editor->show();
    for (const int32_t id : {ruleids::kDuplicateRule, ruleids::kRemoveRule, ruleids::kRuleUp, ruleids::kRuleDown, ruleids::kTestRule,
                             ruleids::kTestAll, ruleids::kAddCondition, ruleids::kDuplicateCondition, ruleids::kRemoveCondition,
                             ruleids::kConditionUp, ruleids::kConditionDown, ruleids::kTriggerRead, ruleids::kIf, ruleids::kUpdateIn,
                             ruleids::kRuleName}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(ruleids::kAddRule));
    EXPECT_TRUE(Enabled(ruleids::kSave));
    // Add then appends and selects.
    Click(ruleids::kAddRule);
    Click(ruleids::kAddRule);
    EXPECT_EQ(Rules().GetRuleCount(), 2);
    EXPECT_EQ(editor->SelectedRule(), 1);
    EXPECT_TRUE(Enabled(ruleids::kRemoveRule));
    EXPECT_TRUE(Enabled(ruleids::kRuleDown));
}

TEST_F(RulesEditorDialog, TriggersDecideWhichResponseGroupsAreOn)
{
    ShowWithRule();
    Click(ruleids::kTriggerRead);
    EXPECT_TRUE(Rules().GetRuleAt(0)->OnEventRead());
    EXPECT_TRUE(Enabled(ruleids::kIf));
    EXPECT_TRUE(Enabled(ruleids::kElse));
    EXPECT_FALSE(Enabled(ruleids::kImmediate));
    Click(ruleids::kTriggerRead);
    Click(ruleids::kTriggerEvent);
    EXPECT_FALSE(Enabled(ruleids::kIf));
    EXPECT_FALSE(Enabled(ruleids::kElse));
    EXPECT_TRUE(Enabled(ruleids::kImmediate));
    // The If combos follow their check box.
    Click(ruleids::kTriggerPlay);
    EXPECT_FALSE(Enabled(ruleids::kUpdateIn));
    Click(ruleids::kIf);
    EXPECT_TRUE(Rules().GetRuleAt(0)->HasIfResponse());
    EXPECT_TRUE(Enabled(ruleids::kUpdateIn));
}

TEST_F(RulesEditorDialog, NetworkClearsAndDisablesPlay)
{
    ShowWithRule();
    Click(ruleids::kTriggerPlay);
    ASSERT_TRUE(Rules().GetRuleAt(0)->OnEventPlay());
    EXPECT_FALSE(Enabled(ruleids::kNetworkSimple));
    Click(ruleids::kTriggerNetwork);
    const CTransitionRule& rule = *Rules().GetRuleAt(0);
    EXPECT_TRUE(rule.OnEventNetwork());
    EXPECT_FALSE(rule.OnEventPlay());
    EXPECT_FALSE(Control<QCheckBox>(ruleids::kTriggerPlay)->isChecked());
    EXPECT_FALSE(Enabled(ruleids::kTriggerPlay));
    EXPECT_TRUE(Enabled(ruleids::kNetworkComplex));
    // Simple mode takes the host from its edit.
    Click(ruleids::kNetworkSimple);
    EXPECT_TRUE(Enabled(ruleids::kHost));
    Control<QLineEdit>(ruleids::kHost)->setText(QStringLiteral(" studio-b "));
    editor->Commit();
    EXPECT_EQ(rule.GetHostName(), "studio-b");
}

TEST_F(RulesEditorDialog, RulesAreListedByNameOrPositionAndChecked)
{
    editor->show();
    for (int i = 0; i < 4; ++i) {
        Click(ruleids::kAddRule);
    }
    Rules().GetRuleAt(1)->SetName("Breaking");
    Rules().GetRuleAt(2)->SetEnabled(false);
    editor->Refresh();
    auto* list = Control<QListWidget>(ruleids::kRuleList);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Breaking"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("((Rule 3) unnamed)"));
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    // Checking an item enables its rule.
    list->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Rules().GetRuleAt(2)->IsEnabled());
    // A typed name is the rule's once the edit loses the focus.
    Control<QListWidget>(ruleids::kRuleList)->setCurrentRow(0);
    ASSERT_EQ(editor->SelectedRule(), 0);
    Control<QLineEdit>(ruleids::kRuleName)->setText(QStringLiteral("  Lead  "));
    editor->Commit();
    EXPECT_EQ(Rules().GetRuleAt(0)->GetName(), "Lead");
}

TEST_F(RulesEditorDialog, RemovingTheLastRuleLeavesNoSelection)
{
    ShowWithRule();
    Click(ruleids::kAddRule);
    Click(ruleids::kRuleUp);
    EXPECT_EQ(editor->SelectedRule(), 0);
    Click(ruleids::kRemoveRule);
    EXPECT_EQ(editor->SelectedRule(), 0);
    Click(ruleids::kRemoveRule);
    EXPECT_EQ(Rules().GetRuleCount(), 0);
    EXPECT_EQ(editor->SelectedRule(), -1);
    EXPECT_FALSE(Enabled(ruleids::kRemoveRule));
}

TEST_F(RulesEditorDialog, ConditionsGetTheirPanels)
{
    ShowWithRule();
    Control<QComboBox>(ruleids::kConditionType)->setCurrentIndex(CTransitionCondition::kKindNumTemplates);
    Click(ruleids::kAddCondition);
    const CTransitionRule& rule = *Rules().GetRuleAt(0);
    ASSERT_EQ(rule.GetConditionCount(), 1);
    ASSERT_NE(editor->ShownPanel(), nullptr);
    EXPECT_EQ(editor->ShownPanel()->ResourceId(), orvia::ui::CTransitionConditionNumTemplatesDlg::kResourceId);
    EXPECT_TRUE(Enabled(ruleids::kRemoveCondition));
    Control<QComboBox>(ruleids::kConditionType)->setCurrentIndex(CTransitionCondition::kKindName);
    Click(ruleids::kAddCondition);
    EXPECT_EQ(editor->ShownPanel()->ResourceId(), orvia::ui::CTransitionConditionNameDlg::kResourceId);
    EXPECT_EQ(Control<QListWidget>(ruleids::kConditionList)->item(1)->text(), QStringLiteral("By Name"));
    Click(ruleids::kDuplicateCondition);
    EXPECT_EQ(rule.GetConditionCount(), 3);
    Click(ruleids::kRemoveCondition);
    Click(ruleids::kRemoveCondition);
    Click(ruleids::kRemoveCondition);
    EXPECT_EQ(rule.GetConditionCount(), 0);
    EXPECT_EQ(editor->ShownPanel(), nullptr);
}

TEST_F(RulesEditorDialog, CloseWritesTheWithBlockOnceAndEscapeNothing)
{
    orvia::ui::CConditionalTransitionWindows windows;
    ASSERT_TRUE(windows.CreateTransitionDialog(nullptr));
    auto* dialog = windows.Dialog();
    windows.ShowTransitionDialog();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->Manager(), &Rules());
    EXPECT_EQ(script.lines, QStringList{QStringLiteral("With ActiveCanvas.Scene.RulesManager\r\n")});
    dynamic_cast<QAbstractButton*>(dialog->Control(ruleids::kAddRule))->click();
    dynamic_cast<QAbstractButton*>(dialog->Control(ruleids::kClose))->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Manager(), nullptr);
    ASSERT_GE(script.lines.size(), 4);
    EXPECT_EQ(script.lines.count(QStringLiteral("With ActiveCanvas.Scene.RulesManager\r\n")), 1);
    EXPECT_EQ(script.lines[1], QStringLiteral("     .AddEmptyRule(0)"));
    EXPECT_EQ(script.lines.back(), QStringLiteral("\r\nEnd With\r\n"));

    script.lines.clear();
    script.recording = false;
    windows.ShowTransitionDialog();
    script.recording = true;
    PressRulesKey(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(script.lines.isEmpty());
    EXPECT_EQ(Rules().GetRuleCount(), 1);
}

TEST_F(RulesEditorDialog, TheEditorFollowsTheCanvasSceneThroughTheDocument)
{
    {
        orvia::ui::CConditionalTransitionWindows windows;
        ASSERT_TRUE(windows.CreateTransitionDialog(nullptr));
        auto* list = dynamic_cast<QListWidget*>(windows.Dialog()->Control(ruleids::kRuleList));
        ASSERT_NE(list, nullptr);
        Rules().AddEmptyRule(-1, false);
        Rules().GetRuleAt(0)->SetName("Read late");
        canvas->Document().UpdateAllViews(nullptr, orvia::hint::kRefresh, nullptr);
        EXPECT_EQ(list->count(), 0) << "an edit of the canvas leaves the editor alone";
        canvas->Document().UpdateAllViews(nullptr, orvia::hint::kSceneChanged, scene);
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Read late"));
        EXPECT_EQ(windows.Dialog()->SelectedRule(), 0);
    }
    // Gone, the editor is no view of the document any more.
    canvas->Document().UpdateAllViews(nullptr, orvia::hint::kSceneChanged, scene);
}

TEST_F(RulesEditorDialog, TheModalFormRecordsOnlyTheRulesAndLocksTheTriggers)
{
    CTransitionRulesMgr reaction(scene);
    reaction.AddEmptyRule(-1, false);
    orvia::ui::CConditionalTransitionWindows windows;
    bool triggersLocked = false;
    int32_t selected = -1;
    QTimer::singleShot(0, [&] {
        auto* modal = dynamic_cast<CConditionalTransitionDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        EXPECT_EQ(modal->Manager(), &reaction);
        selected = modal->SelectedRule();
        triggersLocked = !modal->Control(ruleids::kTriggerRead)->isEnabled() && modal->Control(ruleids::kAddCondition)->isEnabled();
        dynamic_cast<QAbstractButton*>(modal->Control(ruleids::kClose))->click();
    });
    windows.EditReactionRules(reaction, nullptr);
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(triggersLocked);
    ASSERT_FALSE(script.lines.isEmpty());
    EXPECT_FALSE(script.lines.contains(QStringLiteral("With ActiveCanvas.Scene.RulesManager\r\n")));
    EXPECT_FALSE(script.lines.contains(QStringLiteral("\r\nEnd With\r\n")));
    EXPECT_EQ(script.lines.front(), QStringLiteral("     .AddEmptyRule(0)"));
    EXPECT_EQ(Rules().GetRuleCount(), 0) << "the canvas scene's rules are not touched";
}

TEST_F(RulesEditorDialog, TestShowsTheReportOfTheOutput)
{
    ShowWithRule();
    Rules().GetRuleAt(0)->SetName("No conditions");
    QString report;
    AnswerRulesDialog(QString(), &report);
    Click(ruleids::kTestRule);
    EXPECT_TRUE(report.startsWith(QStringLiteral("Scenes Evaluating. Internal Named: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("\tRule \"No conditions\", 0 conditions\n"))) << report.toStdString();
}

TEST_F(RulesEditorDialog, ASavedFileIsTheManagerStreamAndLoadsIntoTheScene)
{
    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("rules.ctm"));
    CTransitionRulesMgr& rules = Rules();
    CTransitionRule& rule = *rules.GetRuleAt(rules.AddEmptyRule(-1, false));
    rule.SetName("Lower third up");
    rule.SetUpdateResponses("Flash In", "Cut Out", "", "");
    rule.AddEmptyCondition(CTransitionCondition::kKindContent, -1, false);
    editor->show();
    AnswerRulesDialog(path);
    Click(ruleids::kSave);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        rules.Serialize(ar);
        ar.Close();
    }
    const QByteArray bytes = saved.readAll();
    const std::span<const uint8_t> expected = memory.GetData();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::vector<uint8_t>(expected.begin(), expected.end()));

    // Loaded back after the rules were cleared: the scene's own manager
    // takes them.
    rules.RemoveAllRules();
    AnswerRulesDialog(path);
    Click(ruleids::kLoad);
    ASSERT_EQ(&Rules(), &rules);
    ASSERT_EQ(rules.GetRuleCount(), 1);
    EXPECT_EQ(rules.GetRuleAt(0)->GetName(), "Lower third up");
    EXPECT_EQ(rules.GetRuleAt(0)->GetConditionCount(), 1);
    EXPECT_EQ(editor->Manager(), &rules);
    EXPECT_EQ(Control<QListWidget>(ruleids::kRuleList)->count(), 1);
}

// Save into a file that cannot be written whole (no file may grow past a
// few bytes, as on a full disk): told once, the old rules file kept whole.
TEST_F(RulesEditorDialog, ASaveThatCannotBeWrittenWholeKeepsTheOldFileAndIsReported)
{
    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("kept.ctm"));
    Rules().GetRuleAt(Rules().AddEmptyRule(-1, false))->SetName("Old");
    editor->show();
    AnswerRulesDialog(path);
    Click(ruleids::kSave);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    Rules().GetRuleAt(Rules().AddEmptyRule(-1, false))->SetName("A longer rule name than the disk holds");
    orvia::PromptService& service = orvia::ServiceOrDefault<orvia::PromptService>();
    service.SetHeadless(false);
    auto prompts = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    service.SetPresenter(prompts);
    // The file dialog is answered with the old file, its question whether
    // to replace it answered yes.
    QTimer::singleShot(0, [path] {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            files->setOption(QFileDialog::DontConfirmOverwrite);
            files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept");
        }
    });
    {
        orvia::test::ScopedFileSizeLimit full(16);
        ASSERT_TRUE(full.Held());
        Click(ruleids::kSave);
    }
    service.SetPresenter(nullptr);
    service.SetHeadless(true);
    EXPECT_EQ(prompts->texts.size(), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.ctm")});
}

TEST_F(RulesEditorDialog, ADamagedFileChangesNothingAndIsReported)
{
    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("damaged.ctm"));
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\x01\x00\x00\x00\x05\x00\x00\x00\x00", 9));
    damaged.close();
    Rules().AddEmptyRule(-1, false);
    Rules().GetRuleAt(0)->SetName("Kept");
    orvia::PromptService& service = orvia::ServiceOrDefault<orvia::PromptService>();
    service.SetHeadless(false);
    auto prompts = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    service.SetPresenter(prompts);
    editor->show();
    AnswerRulesDialog(path);
    Click(ruleids::kLoad);
    service.SetPresenter(nullptr);
    service.SetHeadless(true);
    ASSERT_EQ(Rules().GetRuleCount(), 1);
    EXPECT_EQ(Rules().GetRuleAt(0)->GetName(), "Kept");
    ASSERT_EQ(prompts->texts.size(), 1);
    EXPECT_FALSE(prompts->texts.front().isEmpty());
}

// ---- the condition panels ----

class RulesConditionPanelDialog : public RulesEditorDialog
{
protected:
    // A rule with one condition of the kind, its panel shown.
    template <typename Condition>
    Condition& AddCondition(int32_t kind)
    {
        ShowWithRule();
        Control<QComboBox>(ruleids::kConditionType)->setCurrentIndex(kind);
        Click(ruleids::kAddCondition);
        return static_cast<Condition&>(*Rules().GetRuleAt(0)->GetConditionAt(0));
    }
    template <typename T = QWidget>
    T* PanelControl(int32_t id)
    {
        auto* control = dynamic_cast<T*>(editor->ShownPanel()->Control(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
};

TEST_F(RulesConditionPanelDialog, CountsShowMinusOneAndStoreAnEmptiedEditAsZero)
{
    auto& counts = AddCondition<CTransitionConditionNumTemplates>(CTransitionCondition::kKindNumTemplates);
    ASSERT_EQ(counts.GetInternalCount(), -1);
    auto* internal = PanelControl<QLineEdit>(5543);
    auto* external = PanelControl<QLineEdit>(5544);
    EXPECT_EQ(internal->text(), QStringLiteral("-1"));
    external->clear();
    editor->ShownPanel()->StorePage();
    EXPECT_EQ(counts.GetInternalCount(), -1);
    EXPECT_EQ(counts.GetExternalCount(), 0);
    EXPECT_EQ(orvia::ui::CTransitionConditionNumTemplatesDlg::CountOf(QStringLiteral(" 12ab")), 12);
    // The template list gives the field names alone.
    auto* templates = PanelControl<QListWidget>(5546);
    ASSERT_EQ(templates->count(), 2);
    templates->setCurrentRow(1);
    EXPECT_EQ(counts.GetMatchTo(), "Name");
}

TEST_F(RulesConditionPanelDialog, PickedFieldsBecomeNamesThatParseAsFieldAndNode)
{
    auto& content = AddCondition<CTransitionConditionContent>(CTransitionCondition::kKindContent);
    auto* candidates = PanelControl<QListWidget>(5527);
    ASSERT_EQ(candidates->count(), 2);
    EXPECT_EQ(candidates->item(0)->text(), QStringLiteral("Title {Lower Third} "));
    candidates->item(0)->setSelected(true);
    candidates->item(1)->setSelected(true);
    EXPECT_EQ(PanelControl<QPlainTextEdit>(5525)->toPlainText(),
              QStringLiteral("Title {Lower Third} ,\nName {Lower Third} "));
    const QStringList tokens = orvia::conditions::SplitNameTokens(QString::fromLocal8Bit(content.GetNames().c_str()));
    ASSERT_EQ(tokens.size(), 2);
    QStringList fields;
    QString node;
    for (const QString& token : tokens) {
        ASSERT_TRUE(orvia::conditions::ParseTemplateEntry(token, &fields, &node));
        EXPECT_EQ(node, QStringLiteral("Lower Third"));
    }
    EXPECT_EQ(fields, (QStringList{QStringLiteral("Title"), QStringLiteral("Name")}));
    // Double-clicking a field pastes its text.
    candidates->setCurrentRow(1);
    dynamic_cast<orvia::ui::CTransitionConditionContentDlg*>(editor->ShownPanel())->PasteCandidate();
    EXPECT_EQ(content.GetContent(), QStringLiteral("Storm warning"));
}

TEST_F(RulesConditionPanelDialog, SceneNameChecksTheExternalSceneOnly)
{
    auto& name = AddCondition<CTransitionConditionName>(CTransitionCondition::kKindName);
    PanelControl<QComboBox>(5519)->setCurrentIndex(CTransitionConditionName::kCheckNodeName);
    PanelControl<QCheckBox>(5669)->click();
    ASSERT_TRUE(name.GetCheckScenesInternal());
    EXPECT_FALSE(PanelControl(5516)->isHidden());
    PanelControl<QComboBox>(5519)->setCurrentIndex(CTransitionConditionName::kCheckSceneName);
    EXPECT_FALSE(name.GetCheckScenesInternal());
    EXPECT_TRUE(name.GetCheckScenesExternal());
    EXPECT_FALSE(PanelControl<QCheckBox>(5669)->isChecked());
    EXPECT_TRUE(PanelControl(5516)->isHidden());
    // Transitions are listed for Active Transition Name.
    PanelControl<QComboBox>(5519)->setCurrentIndex(CTransitionConditionName::kCheckTransitionName);
    ASSERT_EQ(PanelControl<QListWidget>(5516)->count(), 3);
    PanelControl<QListWidget>(5516)->item(2)->setSelected(true);
    EXPECT_EQ(name.GetNames(), "Flash In");
}

TEST_F(RulesConditionPanelDialog, ChangedListsAssetsBesideTemplates)
{
    AddNode(new C2DObjectPrimitive(), QStringLiteral("Logo"));
    AddNode(new orvia::test::TestPrimitive(27), QStringLiteral("Clip"));
    AddNode(new orvia::test::TestPrimitive(2), QStringLiteral("Globe"));
    AddNode(new orvia::test::TestPrimitive(42), QStringLiteral("Screen"));
    AddNode(new orvia::test::TestPrimitive(7), QStringLiteral("Light"));
    auto& content = AddCondition<CTransitionConditionContent>(CTransitionCondition::kKindContent);
    EXPECT_EQ(PanelControl<QListWidget>(5527)->count(), 2);
    PanelControl<QAbstractButton>(5532)->click();
    EXPECT_EQ(content.GetContentType(), CTransitionConditionContent::kChanged);
    auto* candidates = PanelControl<QListWidget>(5527);
    QStringList texts;
    for (int row = 0; row < candidates->count(); ++row) {
        texts.append(candidates->item(row)->text());
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Title {Lower Third} "), QStringLiteral("Name {Lower Third} "),
                                  QStringLiteral("Logo"), QStringLiteral("Clip"), QStringLiteral("Globe"),
                                  QStringLiteral("Screen")}));
    EXPECT_EQ(PanelControl<QLabel>(5534)->text(), QStringLiteral("Candidate List"));
    EXPECT_TRUE(PanelControl(5529)->isHidden());
    EXPECT_TRUE(PanelControl(5540)->isHidden());
    // A picture on a mesh pastes nothing.
    content.SetContent(QStringLiteral("old"));
    candidates->setCurrentRow(5);
    dynamic_cast<orvia::ui::CTransitionConditionContentDlg*>(editor->ShownPanel())->PasteCandidate();
    EXPECT_TRUE(content.GetContent().isEmpty());
}

TEST_F(RulesConditionPanelDialog, AnythingHidesTheContentBoxAndDisablesTheCompare)
{
    auto& content = AddCondition<CTransitionConditionContent>(CTransitionCondition::kKindContent);
    EXPECT_FALSE(PanelControl(5529)->isHidden());
    PanelControl<QCheckBox>(5536)->click();
    EXPECT_TRUE(content.GetMatchAnything());
    EXPECT_TRUE(PanelControl(5529)->isHidden());
    EXPECT_TRUE(PanelControl(5524)->isHidden());
    EXPECT_FALSE(PanelControl(5535)->isHidden());
    EXPECT_FALSE(PanelControl(5535)->isEnabled());
    // The content box keeps 1,023 characters.
    PanelControl<QCheckBox>(5536)->click();
    PanelControl<orvia::ui::CWideRichEdit>(5529)->SetWindowTextW(QString(2000, QLatin1Char('x')));
    editor->ShownPanel()->StorePage();
    EXPECT_EQ(content.GetContent().size(), 1023);
}

TEST_F(RulesConditionPanelDialog, EnterAndEscapeInTheContentPanelDoNothing)
{
    auto& content = AddCondition<CTransitionConditionContent>(CTransitionCondition::kKindContent);
    auto* box = PanelControl<orvia::ui::CWideRichEdit>(5529);
    box->SetWindowTextW(QStringLiteral("Storm"));
    PressRulesKey(box, Qt::Key_Return);
    PressRulesKey(box, Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(box->GetWindowTextW(), QStringLiteral("Storm"));
    (void)content;
    // In the name panel they reach the editor, which ends.
    Control<QComboBox>(ruleids::kConditionType)->setCurrentIndex(CTransitionCondition::kKindName);
    Click(ruleids::kAddCondition);
    PressRulesKey(PanelControl(5515), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
}

} // namespace
