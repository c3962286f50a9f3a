// The "Event Actions" panel of the "Events" page, the "Data Triggers"
// dialog its "Triggers" button opens for a data object, and the data
// command panel inside both: adding and removing events through the page,
// the question for a node outside the active transition, the kinds each
// trigger offers, the four-command limit and the reordering arrows; the
// page's data-object group (its name, "Bindings", "Preview on Read").

#include "ui/eventdialogs/ChildEventsDlg.h"
#include "ui/eventdialogs/DataCommandDlg.h"
#include "ui/eventdialogs/DataTriggersDlg.h"
#include "ui/eventdialogs/EventMacroParamsDlg.h"
#include "ui/eventdialogs/EventTimerNotifyParamsDlg.h"
#include "ui/eventdialogs/LoopPropPage.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/TimeCode.h"

#include "../EditorTestSupport.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/kinds/DataCommand.h"
#include "events/kinds/DataCommandEvent.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/OrviaDataObject.h"
#include "objects2d/ports/DataSourceChoice.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptPresenter.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/TempDir.h"
#include "support/WidgetApplication.h"
#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

const CS kDataEventsCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class DataEventsRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// Answers every prompt with `answer` and keeps its text.
class DataEventsAnswers : public orvia::PromptPresenter
{
public:
    int32_t Present(const orvia::PromptRecord& prompt) override
    {
        texts.append(prompt.text);
        return answer;
    }
    void Dismiss(uint64_t, int32_t) override {}
    int32_t answer = orvia::IDOK;
    QStringList texts;
};

QStringList DataEventsLines(const QListWidget& list)
{
    QStringList lines;
    for (int row = 0; row < list.count(); ++row)
        lines.append(list.item(row)->text());
    return lines;
}

void ChooseLine(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
}

class DataEventDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        CEventPrimitive::RegisterType();
        DataObjectPrimitive::RegisterType();
        orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
        m_wasHeadless = prompts.IsHeadless();
        prompts.SetHeadless(false);
        prompts.SetPresenter(m_answers);
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kDataEventsCanvas);
        m_window = std::make_unique<CPropertiesWindow>(&m_editor->Document());
        m_page = dynamic_cast<CLoopPropPage*>(m_window->Sheet()->FindPage(QStringLiteral("Events")));
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        m_editor.reset();
        orvia::PromptService& prompts = orvia::ServiceOrDefault<orvia::PromptService>();
        prompts.SetPresenter(nullptr);
        prompts.SetHeadless(m_wasHeadless);
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Events, nullptr);
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::DataObject, nullptr);
    }
    CSceneGraph& Scene() { return *m_editor->Document().GetCurrentScene(); }
    ChildEventsDlg& Actions() { return *m_page->EventActions(); }

    // A new events node chosen in the page's list.
    CEventPrimitive* ChooseNewEventsNode()
    {
        m_page->NewButton()->click();
        m_page->NodeList()->setCurrentRow(0);
        CNode* node = m_editor->Document().GetSelectedNode(&Scene());
        return node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
    }
    // A data object in the scene, chosen in the page's data-object list.
    DataObjectPrimitive* ChooseNewDataObject()
    {
        auto* data = new DataObjectPrimitive();
        auto* node = new CNode(data, &Scene(), true);
        node->SetName(QStringLiteral("Scores"));
        EXPECT_GE(Scene().AddLink(node, nullptr, -1, true), 0);
        m_page->DataObjectButton()->click();
        m_page->NodeList()->setCurrentRow(0);
        return data;
    }
    // Presses "Triggers" and runs `inspect` on the modal dialog it opens,
    // which is then closed.
    void WithTriggersDialog(const std::function<void(DataTriggersDlg&)>& inspect)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<DataTriggersDlg*>(QApplication::activeModalWidget());
            if (dialog) {
                seen = true;
                inspect(*dialog);
                dialog->reject();
            }
        });
        m_page->TriggersButton()->click();
        EXPECT_TRUE(seen) << "the dialog opened modally";
    }

    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    DataEventsRecorder m_recorder;
    orvia::ScopedService<orvia::IMacroRecorder> m_recorderService{&m_recorder};
    std::shared_ptr<DataEventsAnswers> m_answers = std::make_shared<DataEventsAnswers>();
    bool m_wasHeadless = false;
    orvia::test::ListTransformEventsScope m_transitions;
    orvia::test::FakePropertyManager m_properties; // outlives the canvas
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CPropertiesWindow> m_window;
    CLoopPropPage* m_page = nullptr;
};

TEST_F(DataEventDialogsTest, AnEventAddedOnThePageJoinsTheKeyFrameIsRecordedAndRemovedAgain)
{
    CEventPrimitive* events = ChooseNewEventsNode();
    ASSERT_NE(events, nullptr);
    int notices = 0;
    Actions().SetChangeHandler([&] { ++notices; });
    m_time.SetAnimationLength(nullptr, 12, false, nullptr);
    EXPECT_TRUE(DataEventsLines(*Actions().ActiveList()).isEmpty());
    const QStringList offered = DataEventsLines(*Actions().AvailableList());
    EXPECT_TRUE(offered.contains(QStringLiteral("Macro")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Timer")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Data Command"))) << "data commands are the data object's";
    EXPECT_FALSE(offered.contains(QStringLiteral("Unknown")));

    Actions().AvailableList()->clearSelection();
    Actions().AddRemoveButton()->click();
    EXPECT_EQ(notices, 0) << "nothing chosen: nothing added, nobody told";

    ChooseLine(Actions().AvailableList(), QStringLiteral("Macro"));
    ASSERT_EQ(Actions().AddRemoveButton()->text(), QString::fromLatin1(ChildEventsDlg::kAddText));
    Actions().AddRemoveButton()->click();
    EXPECT_EQ(notices, 1);
    ASSERT_NE(events->FindEventOfKind(orvia::events::kMacro, 12), nullptr) << "at the current frame";
    EXPECT_EQ(m_recorder.lines, QStringList{QStringLiteral("ActiveCanvas.Scene.ActiveTransition.AddEvent 4, 12\r\n")});
    EXPECT_EQ(DataEventsLines(*Actions().ActiveList()), QStringList{QStringLiteral("Macro")});
    EXPECT_FALSE(m_page->MacroPanel()->isHidden()) << "the added event's panel";
    EXPECT_EQ(Actions().AddRemoveButton()->text(), QString::fromLatin1(ChildEventsDlg::kRemoveText));

    ChooseLine(Actions().AvailableList(), QStringLiteral("Timer"));
    Actions().AddRemoveButton()->click();
    EXPECT_FALSE(Actions().TimerPanel()->isHidden());
    EXPECT_TRUE(m_page->MacroPanel()->isHidden());
    EXPECT_FALSE(DataEventsLines(*Actions().AvailableList()).contains(QStringLiteral("Timer")));

    ChooseLine(Actions().ActiveList(), QStringLiteral("Macro"));
    Actions().AddRemoveButton()->click();
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(events->FindEventOfKind(orvia::events::kMacro, 12), nullptr);
    EXPECT_NE(events->FindEventOfKind(orvia::events::kTimer, 12), nullptr) << "the other event stays";
    EXPECT_EQ(DataEventsLines(*Actions().ActiveList()), QStringList{QStringLiteral("Timer")});
    EXPECT_TRUE(DataEventsLines(*Actions().AvailableList()).contains(QStringLiteral("Macro")));
}

TEST_F(DataEventDialogsTest, ANodeOutsideTheActiveTransitionIsAddedToItOnlyWhenTheOperatorAgrees)
{
    CEventPrimitive* events = ChooseNewEventsNode();
    ASSERT_NE(events, nullptr);
    CNode* node = m_editor->Document().GetSelectedNode(&Scene());
    const QString before = node->GetTransformationName();
    Scene().SetActiveTransformName(QStringLiteral("Take 2"));
    int notices = 0;
    Actions().SetChangeHandler([&] { ++notices; });

    struct Case {
        int32_t answer;
        bool added;
    };
    for (const Case& c : {Case{orvia::IDCANCEL, false}, Case{orvia::IDOK, true}}) {
        SCOPED_TRACE(c.answer);
        m_answers->answer = c.answer;
        m_answers->texts.clear();
        Actions().RefreshLists();
        ChooseLine(Actions().AvailableList(), QStringLiteral("Frame Notify"));
        Actions().AddRemoveButton()->click();
        ASSERT_EQ(m_answers->texts.size(), 1);
        EXPECT_EQ(m_answers->texts.front(),
                  QStringLiteral("\"%1\" is not in transition \"Take 2\".  Add it?")
                      .arg(QString::fromStdString(node->GetName())));
        EXPECT_EQ(node->GetTransformationName(), c.added ? QStringLiteral("Take 2") : before);
        EXPECT_EQ(events->FindEventOfKind(orvia::events::kFrameNotify, 0) != nullptr, c.added);
    }
    EXPECT_EQ(notices, 2) << "a declined add is told too";
}

TEST_F(DataEventDialogsTest, EachTriggerOfADataObjectOffersItsOwnKinds)
{
    DataObjectPrimitive* data = ChooseNewDataObject();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(m_page->TriggersButton()->isEnabled());
    EXPECT_EQ(DataEventsLines(*Actions().AvailableList()), QStringList{QStringLiteral("Data Command")})
        << "on its key frames a data object takes data commands only";

    Actions().SetTrigger(DataObjectPrimitive::kEndOfDataTrigger);
    const QStringList offered = DataEventsLines(*Actions().AvailableList());
    EXPECT_TRUE(offered.contains(QStringLiteral("Data Command")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Activation")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Activation (Save As)")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Unknown")));

    m_page->EventNodeButton()->click();
    EXPECT_FALSE(m_page->TriggersButton()->isEnabled()) << "events nodes have no data triggers";
}

TEST_F(DataEventDialogsTest, TheTriggersDialogShowsEndOfDataAndItsLoopCommand)
{
    DataObjectPrimitive* data = ChooseNewDataObject();
    ASSERT_NE(data, nullptr);
    // A key-frame event at frame 0 belongs to no data trigger.
    ASSERT_NE(data->AddEvent(orvia::events::kTriggerKeyframe, orvia::events::kDataCommand, 0), nullptr);

    WithTriggersDialog([&](DataTriggersDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Data Triggers"));
        ASSERT_EQ(dialog.TriggerList()->count(), 12) << "End of Data and the eleven command triggers";
        EXPECT_EQ(dialog.GetSelectedTrigger(), DataObjectPrimitive::kEndOfDataTrigger);
        EXPECT_EQ(dialog.TriggerList()->item(0)->text(), QStringLiteral("End of Data"));
        EXPECT_EQ(dialog.EventActions()->GetTrigger(), DataObjectPrimitive::kEndOfDataTrigger);
        EXPECT_TRUE(DataEventsLines(*dialog.EventActions()->ActiveList()).isEmpty());
        EXPECT_FALSE(dialog.LoopDataSetBox()->isChecked());

        dialog.LoopDataSetBox()->click();
        EXPECT_TRUE(data->IsLoopDataSet());
        EXPECT_EQ(dialog.TriggerList()->item(0)->text(), QStringLiteral("End of Data\tData Command (MoveFirst)"));
        EXPECT_EQ(dialog.GetSelectedTrigger(), DataObjectPrimitive::kEndOfDataTrigger) << "kept over the refresh";
        EXPECT_EQ(DataEventsLines(*dialog.EventActions()->ActiveList()), QStringList{QStringLiteral("Data Command")});
        EXPECT_FALSE(dialog.EventActions()->DataCommandPanel()->isHidden());

        // A command added in the embedded panel shows in the trigger's line.
        DataCommandDlg* commands = dialog.EventActions()->DataCommandPanel();
        ChooseLine(commands->AvailableList(), QStringLiteral("Display"));
        commands->AddButton()->click();
        EXPECT_EQ(dialog.TriggerList()->item(0)->text(),
                  QStringLiteral("End of Data\tData Command (MoveFirst, Display)"));

        dialog.SelectTrigger(DataObjectPrimitive::kOnUpdateTrigger, true);
        EXPECT_EQ(dialog.GetSelectedTrigger(), DataObjectPrimitive::kOnUpdateTrigger);
        EXPECT_TRUE(DataEventsLines(*dialog.EventActions()->ActiveList()).isEmpty());
    });
}

// The operator's answer in the "Data Source" dialog (none: Cancel).
class DataSourceAnswer : public orvia::IDataSourceSetup
{
public:
    bool ChooseDataSource(DataSourceConfig* config) override
    {
        ++asked;
        if (!choice)
            return false;
        *config = *choice;
        return true;
    }
    std::optional<DataSourceConfig> choice;
    int asked = 0;
};

TEST_F(DataEventDialogsTest, TheDataObjectGroupChoosesTheSourceAndSwitchesPreviewOnRead)
{
    EXPECT_FALSE(m_page->DataObjectGroup()->isEnabled()) << "nothing chosen";
    // The objects' named properties, as a play item keeps them.
    Scene().SetPropertyManager(&m_properties);
    DataObjectPrimitive* data = ChooseNewDataObject();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(m_page->DataObjectGroup()->isEnabled());
    EXPECT_EQ(m_page->DataObjectName()->text(), QStringLiteral("Scores"));
    EXPECT_TRUE(m_page->PreviewOnReadBox()->isChecked()) << "a new object previews on read";

    // "Preview on Read" off: stored as the empty command name.
    m_page->PreviewOnReadBox()->click();
    EXPECT_FALSE(data->GetPreviewOnRead());
    orvia::Variant command;
    ASSERT_TRUE(data->GetPropertyValue(QString(), QStringLiteral("_Data Preview Command"), &command, -1));
    EXPECT_EQ(command.String(), QString());
    m_page->PreviewOnReadBox()->click();
    EXPECT_TRUE(data->GetPreviewOnRead());
    ASSERT_TRUE(data->GetPropertyValue(QString(), QStringLiteral("_Data Preview Command"), &command, -1));
    EXPECT_EQ(command.String(), QStringLiteral("MoveFirst"));

    // "Bindings": the source chosen is read and stored; Cancel keeps it.
    DataSourceAnswer answer;
    const orvia::ScopedService<orvia::IDataSourceSetup> setup(&answer);
    const orvia::test::TempDir dir;
    orvia::test::writeFile(dir.file("teams.csv"), "Team\nReds\n");
    DataSourceConfig csv;
    csv.kind = DataSourceConfig::Kind::Csv;
    csv.file = QString::fromStdString(dir.file("teams.csv"));
    answer.choice = csv;
    m_page->BindingsButton()->click();
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(data->GetDataSourceName(), QStringLiteral("teams.csv"));
    orvia::Variant stored;
    ASSERT_TRUE(data->GetPropertyValue(QString(), QStringLiteral("_Configuration"), &stored, -1));
    EXPECT_EQ(stored.String(), csv.Format());
    answer.choice.reset();
    m_page->BindingsButton()->click();
    EXPECT_EQ(answer.asked, 2);
    EXPECT_EQ(data->GetDataSourceName(), QStringLiteral("teams.csv"));

    // An events node has no data-object group.
    m_page->EventNodeButton()->click();
    EXPECT_FALSE(m_page->DataObjectGroup()->isEnabled());
    EXPECT_TRUE(m_page->DataObjectName()->text().isEmpty());
}

class DataCommandPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_owned = std::make_unique<DataCommandDlg>();
        Panel().SetChangeHandler([this] { ++m_notices; });
        ASSERT_TRUE(Panel().SetEvent(&m_event));
    }
    DataCommandDlg& Panel() const { return *m_owned; }
    QStringList Active() const { return DataEventsLines(*Panel().ActiveList()); }
    void Add(const char* name)
    {
        ChooseLine(Panel().AvailableList(), QString::fromLatin1(name));
        Panel().AddButton()->click();
    }

    DataCommandEvent m_event{nullptr};
    // Made once the widget application exists.
    std::unique_ptr<DataCommandDlg> m_owned;
    int m_notices = 0;
};

TEST_F(DataCommandPanelTest, AtMostFourCommandsAreActiveInTheOrderTheArrowsGive)
{
    EXPECT_TRUE(Active().isEmpty());
    EXPECT_FALSE(Panel().RemoveButton()->isEnabled());
    EXPECT_EQ(Panel().AvailableList()->count(), IOrviaDataObject::kCommandCount);
    for (const char* name : {"MoveFirst", "MoveNext", "Update", "Display"})
        Add(name);
    EXPECT_EQ(Active(), (QStringList{"MoveFirst", "MoveNext", "Update", "Display"}));
    EXPECT_EQ(m_notices, 4);
    Add("Clear");
    EXPECT_EQ(Active().size(), 4) << "a fifth does nothing";
    EXPECT_EQ(m_notices, 4);

    Panel().ActiveList()->setCurrentRow(0);
    Panel().UpButton()->click();
    EXPECT_EQ(m_notices, 4) << "the first line goes no higher";
    Panel().DownButton()->click();
    EXPECT_EQ(Active(), (QStringList{"MoveNext", "MoveFirst", "Update", "Display"}));
    EXPECT_EQ(Panel().ActiveList()->currentItem()->text(), QStringLiteral("MoveFirst")) << "stays selected";
    Panel().ActiveList()->setCurrentRow(3);
    Panel().DownButton()->click();
    EXPECT_EQ(m_notices, 5) << "the last line goes no lower";

    const DataCommand stored(m_event.GetCommands());
    int32_t id = -1;
    ASSERT_TRUE(stored.GetAt(0, id));
    EXPECT_EQ(id, IOrviaDataObject::kMoveNext) << "every change reaches the event";
    ASSERT_TRUE(stored.GetAt(1, id));
    EXPECT_EQ(id, IOrviaDataObject::kMoveFirst);
}

TEST_F(DataCommandPanelTest, RemovingTheOnlyCommandLeavesTheEventEmptyAndRemoveDisabled)
{
    Add("Refresh");
    ASSERT_TRUE(Panel().RemoveButton()->isEnabled());
    Panel().ActiveList()->setCurrentRow(0);
    Panel().RemoveButton()->click();
    EXPECT_TRUE(Active().isEmpty());
    EXPECT_FALSE(Panel().RemoveButton()->isEnabled());
    EXPECT_EQ(m_event.GetCommandCount(), 0);
    EXPECT_EQ(Panel().AvailableList()->count(), IOrviaDataObject::kCommandCount);
}

TEST_F(DataCommandPanelTest, TheIntervalIsTheEventsRepeatWhileAutoRepeatIsChecked)
{
    EXPECT_FALSE(Panel().AutoRepeatBox()->isChecked());
    EXPECT_FALSE(Panel().IntervalField()->isEnabled());
    Panel().AutoRepeatBox()->click();
    EXPECT_TRUE(Panel().IntervalField()->isEnabled());
    Panel().IntervalField()->SetFrames(50);
    EXPECT_EQ(m_event.GetRepeat(), 50);
    Panel().AutoRepeatBox()->click();
    EXPECT_EQ(m_event.GetRepeat(), 0) << "unchecked: no repeat";
    EXPECT_FALSE(Panel().IntervalField()->isEnabled());
    Panel().SetRepeat(3);
    EXPECT_TRUE(Panel().AutoRepeatBox()->isChecked()) << "a repeat of one frame or more checks it";

    DataCommandEvent repeating(nullptr);
    repeating.SetRepeat(25);
    ASSERT_TRUE(Panel().SetEvent(&repeating));
    EXPECT_TRUE(Panel().AutoRepeatBox()->isChecked());
    EXPECT_EQ(Panel().IntervalField()->GetFrames(), 25);
    EXPECT_FALSE(Panel().SetEvent(nullptr));
}

} // namespace
