// The Activation event's panel: the two lists and the one button as the
// operator moves transitions across, what the event holds afterwards, and
// the statements recorded while a macro records.

#include "ui/eventdialogs/ActivateEventParamsDlg.h"

#include "events/kinds/PBEActivation.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LineRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.append(line); }
    bool recording = true;
    QStringList lines;
};

QStringList Items(const QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names.append(list.item(i)->text());
    return names;
}

class ActivateEventParamsDlgTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::test::WidgetApplication();
        m_scene = std::make_unique<CSceneGraph>(false);
        for (const char* name : {"In", "Loop", "Out"})
            m_scope.Last()->lists[QString::fromLatin1(name)];
        m_panelOwner = std::make_unique<CActivateEventParamsDlg>();
        m_panelOwner->show();
    }
    void TearDown() override
    {
        m_panelOwner.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    CActivateEventParamsDlg& Panel() { return *m_panelOwner; }
    void Select(QListWidget* list, int row) { list->setCurrentRow(row); }

    orvia::test::ListTransformEventsScope m_scope;
    std::unique_ptr<CSceneGraph> m_scene;
    CPBEActivation m_event{nullptr};
    std::unique_ptr<CActivateEventParamsDlg> m_panelOwner;
    LineRecorder m_recorder;
    orvia::ScopedService<orvia::IMacroRecorder> m_slot{&m_recorder};
};

TEST_F(ActivateEventParamsDlgTest, AChosenTransitionIsNeverAvailableAndTheButtonFollowsTheLists)
{
    ASSERT_TRUE(m_event.AddTransition(QStringLiteral("Loop")));
    ASSERT_TRUE(Panel().SetEvent(&m_event, m_scene.get()));
    EXPECT_EQ(Items(*Panel().AvailableList()), (QStringList{"In", "Out"}));
    EXPECT_EQ(Items(*Panel().ChosenList()), (QStringList{"Loop"}));
    EXPECT_TRUE(Panel().MoveButton()->isHidden());

    Select(Panel().AvailableList(), 1);
    ASSERT_EQ(Panel().MoveButton()->text(), QStringLiteral("&Add >>"));
    Panel().MoveButton()->click();
    EXPECT_EQ(m_event.GetTransitions(), (QStringList{"Loop", "Out"}));
    EXPECT_EQ(Panel().AvailableList()->currentRow(), 0) << "the last row when the index is past the end";
    Panel().MoveButton()->click();
    EXPECT_EQ(m_event.GetTransitions(), (QStringList{"Loop", "Out", "In"}));
    EXPECT_EQ(Panel().AvailableList()->count(), 0);
    EXPECT_TRUE(Panel().MoveButton()->isHidden()) << "the last available transition is added";

    Select(Panel().ChosenList(), 0);
    ASSERT_FALSE(Panel().MoveButton()->isHidden());
    EXPECT_EQ(Panel().MoveButton()->text(), QStringLiteral("<< &Remove"));
    Panel().MoveButton()->click();
    EXPECT_EQ(m_event.GetTransitions(), (QStringList{"Out", "In"}));
    EXPECT_EQ(Items(*Panel().AvailableList()), (QStringList{"Loop"}));
    EXPECT_EQ(Panel().MoveButton()->text(), QStringLiteral("<< &Remove")) << "transitions remain chosen";
    EXPECT_FALSE(Panel().MoveButton()->isHidden());
}

TEST_F(ActivateEventParamsDlgTest, AnAddAndARemoveRecordTwoStatementsOnlyWhileRecording)
{
    ASSERT_TRUE(Panel().SetEvent(&m_event, m_scene.get()));
    Select(Panel().AvailableList(), 0);
    Panel().MoveButton()->click();
    Select(Panel().ChosenList(), 0);
    Panel().MoveButton()->click();
    EXPECT_EQ(m_recorder.lines,
              (QStringList{"ActiveCanvas.Scene.ActiveTransition.GetEvent(1, 0).SetParam \"Add.Activation\", \"In\"\r\n",
                           "ActiveCanvas.Scene.ActiveTransition.GetEvent(1, 0).SetParam \"Del.Activation\", \"In\"\r\n"}));
    m_recorder.recording = false;
    Select(Panel().AvailableList(), 0);
    Panel().MoveButton()->click();
    EXPECT_EQ(m_recorder.lines.size(), 2);
    EXPECT_EQ(m_event.GetTransitions(), (QStringList{"In"}));
}

TEST_F(ActivateEventParamsDlgTest, AQuoteInANameCannotEndTheRecordedString)
{
    m_scope.Last()->lists[QStringLiteral("A\", \"x\"\r\nQuit")];
    ASSERT_TRUE(Panel().SetEvent(&m_event, m_scene.get()));
    const QList<QListWidgetItem*> found = Panel().AvailableList()->findItems(QStringLiteral("A\""), Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    Panel().AvailableList()->setCurrentItem(found[0]);
    Panel().MoveButton()->click();
    ASSERT_EQ(m_recorder.lines.size(), 1);
    EXPECT_EQ(m_recorder.lines[0],
              QStringLiteral("ActiveCanvas.Scene.ActiveTransition.GetEvent(1, 0).SetParam \"Add.Activation\", "
                             "\"A\"\", \"\"x\"\"\" & Chr(13) & \"\" & Chr(10) & \"Quit\"\r\n"));
}

TEST_F(ActivateEventParamsDlgTest, WithoutAnEventOrASceneThePanelIsInert)
{
    EXPECT_FALSE(Panel().SetEvent(&m_event, nullptr));
    EXPECT_EQ(Panel().AvailableList()->count(), 0);
    EXPECT_FALSE(Panel().SetEvent(nullptr, m_scene.get()));
    EXPECT_EQ(Panel().AvailableList()->count(), 0);
    Panel().MoveButton()->click();
    EXPECT_TRUE(m_recorder.lines.isEmpty());
}

} // namespace
