// The "Events" page of the properties window on a new message: the loop
// controls and the change codes they send, the pause switch at frame 0 and
// elsewhere, the node list with its "New" button, key-frame stepping, and
// the frame rate the canvas's time announces.

#include "ui/eventdialogs/LoopPropPage.h"

#include "ui/eventdialogs/ChildEventsDlg.h"

#include "ui/eventdialogs/ActivateEventParamsDlg.h"
#include "ui/eventdialogs/ActivateGblEventParamsDlg.h"
#include "ui/eventdialogs/EventMacroParamsDlg.h"
#include "ui/eventdialogs/SaveAsActivationEventParamsDlg.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "ui/eventdialogs/ActivateNetworkEventParamsDlg.h"
#include "ui/eventdialogs/EventFrameNotifyParamsDlg.h"
#include "events/kinds/PBEFrameNotify.h"
#include "events/kinds/PBENetworkActivation.h"
#include "events/kinds/PBEGlobalActivation.h"
#include "events/kinds/PBEMacro.h"
#include "events/chain/EventKinds.h"
#include "events/kinds/PBEActivation.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/controls/TimeCode.h"

#include "../EditorTestSupport.h"

#include "document/CurrentTime.h"
#include "events/EventPrimitive.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const CS kCanvas(640, 360, 1, 1, 0, 0, 25.0f);

// The operator presses a key in the field (text keys type their text).
void Press(QWidget* field, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
}

class LoopPropPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        CEventPrimitive::RegisterType();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kCanvas);
        m_window = std::make_unique<CPropertiesWindow>(&m_editor->Document());
        m_page = dynamic_cast<CLoopPropPage*>(m_window->Sheet()->FindPage(QStringLiteral("Events")));
        ASSERT_NE(m_page, nullptr);
        m_page->SetChangeHandler([this](int32_t code) { m_codes.push_back(code); });
    }
    void TearDown() override
    {
        m_window.reset();
        m_editor.reset();
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Events, nullptr);
    }
    CSceneGraph& Scene() { return *m_editor->Document().GetCurrentScene(); }

    CCurrentTime m_time;
    orvia::ScopedService<CCurrentTime> m_timeService{&m_time};
    orvia::test::ListTransformEventsScope m_transitions;
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CPropertiesWindow> m_window;
    CLoopPropPage* m_page = nullptr;
    std::vector<int32_t> m_codes;
};

TEST_F(LoopPropPageTest, EndlessDisablesTheIterationsWhichStayInStepAndBelowFifty)
{
    m_page->IterationsSpin()->setValue(80);
    EXPECT_EQ(m_page->Values().iterations, 50);
    EXPECT_EQ(m_page->IterationsSlider()->value(), 50);
    m_page->IterationsSlider()->setValue(7);
    EXPECT_EQ(m_page->Values().iterations, 7);
    EXPECT_EQ(m_page->IterationsSpin()->value(), 7);

    m_page->EndlessBox()->click();
    EXPECT_TRUE(m_page->Values().endless);
    EXPECT_FALSE(m_page->IterationsSpin()->isEnabled());
    EXPECT_FALSE(m_page->IterationsSlider()->isEnabled());
    m_page->EndlessBox()->click();
    EXPECT_TRUE(m_page->IterationsSpin()->isEnabled());
    EXPECT_EQ(m_page->IterationsSpin()->value(), 7) << "the stored iterations come back";

    m_page->LoopsEnabledBox()->click();
    m_page->EndFrameField()->SetFrames(90);
    EXPECT_EQ(m_page->Values().endFrame, 90);
    EXPECT_EQ(m_codes, (std::vector<int32_t>{20, 20, 20, 20, 15, 19}));
}

TEST_F(LoopPropPageTest, APauseSwitchedOnAtFrameZeroIsOneElsewhereFiveAndOffZero)
{
    LoopPageValues values;
    values.pauseValue = 0;
    values.pauseType = 0;
    m_page->SetValues(values);
    ASSERT_FALSE(m_page->PauseEnabledBox()->isChecked());
    m_page->PauseEnabledBox()->click();
    EXPECT_EQ(m_page->Values().pauseValue, 1);
    EXPECT_EQ(m_page->Values().pauseType, 1);
    m_page->PauseEnabledBox()->click();
    EXPECT_EQ(m_page->Values().pauseValue, 0);
    m_time.SetAnimationLength(nullptr, 12, false, nullptr);
    m_page->PauseEnabledBox()->click();
    EXPECT_EQ(m_page->Values().pauseValue, 5);
    EXPECT_TRUE(m_page->PauseEnabledBox()->isChecked());
    EXPECT_EQ(m_codes, (std::vector<int32_t>{21, 21, 21}));
}

TEST_F(LoopPropPageTest, NewListsEventsNodesAndSteppingNeedsAChosenNode)
{
    m_page->OnSetActive();
    EXPECT_EQ(m_page->NodeList()->count(), 0);
    EXPECT_FALSE(m_page->NextKeyButton()->isEnabled());
    m_page->NewButton()->click();
    ASSERT_EQ(m_page->NodeList()->count(), 1);
    EXPECT_EQ(m_page->NodeList()->item(0)->text(), QStringLiteral("Events"));
    EXPECT_FALSE(m_page->PreviousKeyButton()->isEnabled()) << "no node chosen";

    m_page->NodeList()->setCurrentRow(0);
    ASSERT_TRUE(m_page->NextKeyButton()->isEnabled());
    CNode* events = m_editor->Document().GetSelectedNode(&Scene());
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetName(), "Events");
    ASSERT_TRUE(events->SetKeyFrame(orvia::attr::PauseEnabled, 40, 1.0, -1, 1, nullptr, true));
    m_page->NextKeyButton()->click();
    EXPECT_EQ(m_time.GetCurrentFrame(), 40);

    m_page->DataObjectButton()->click();
    EXPECT_EQ(m_page->NodeList()->count(), 0) << "no data objects";
    EXPECT_FALSE(m_page->NextKeyButton()->isEnabled());
    m_page->OnSetActive();
    EXPECT_TRUE(m_page->EventNodeButton()->isChecked()) << "the selected events node decides the list";
    EXPECT_EQ(m_page->NodeList()->currentRow(), 0);
}

TEST_F(LoopPropPageTest, TheChosenNodesActivationAtTheCurrentFrameIsEditedInItsPanel)
{
    m_page->NewButton()->click();
    m_page->NodeList()->setCurrentRow(0);
    EXPECT_TRUE(m_page->ActivationPanel()->isHidden()) << "no event yet";
    CNode* node = m_editor->Document().GetSelectedNode(&Scene());
    auto* events = dynamic_cast<CEventPrimitive*>(node->GetPrimitive());
    ASSERT_NE(events, nullptr);
    auto* activation = dynamic_cast<CPBEActivation*>(events->AddEventAtFrame(orvia::events::kActivation, 0));
    ASSERT_NE(activation, nullptr);
    m_time.SetAnimationLength(nullptr, 0, false, nullptr);
    ASSERT_NE(m_transitions.Last(), nullptr);
    m_transitions.Last()->lists[QStringLiteral("Effect In")];
    m_time.SetAnimationLength(nullptr, 0, false, nullptr);
    ASSERT_FALSE(m_page->ActivationPanel()->isHidden());
    QListWidget* available = m_page->ActivationPanel()->AvailableList();
    const QList<QListWidgetItem*> found = available->findItems(QStringLiteral("Effect In"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << "the scene's transitions";
    const QString first = found[0]->text();
    available->setCurrentItem(found[0]);
    m_page->ActivationPanel()->MoveButton()->click();
    EXPECT_EQ(activation->GetTransitions(), QStringList{first});
    m_time.SetAnimationLength(nullptr, 5, false, nullptr);
    EXPECT_TRUE(m_page->ActivationPanel()->isHidden()) << "no event at frame 5";
}

TEST_F(LoopPropPageTest, MacroAndExternalActivationPanelsEditTheirEventsAsTyped)
{
    m_page->NewButton()->click();
    m_page->NodeList()->setCurrentRow(0);
    CNode* node = m_editor->Document().GetSelectedNode(&Scene());
    auto* events = dynamic_cast<CEventPrimitive*>(node->GetPrimitive());
    ASSERT_NE(events, nullptr);
    auto* macro = dynamic_cast<CPBEMacro*>(events->AddEventAtFrame(orvia::events::kMacro, 0));
    auto* global = dynamic_cast<CPBEGlobalActivation*>(events->AddEventAtFrame(orvia::events::kGlobalActivation, 0));
    ASSERT_TRUE(macro && global);
    m_time.SetAnimationLength(nullptr, 0, false, nullptr);
    QListWidget* active = m_page->EventActions()->ActiveList();
    ASSERT_EQ(active->count(), 2);
    EXPECT_EQ(active->item(0)->text(), QStringLiteral("Macro")) << "in the chain's order";
    ASSERT_FALSE(m_page->MacroPanel()->isHidden()) << "the first event is selected";
    EXPECT_TRUE(m_page->GlobalActivationPanel()->isHidden()) << "one panel at a time";
    EXPECT_TRUE(m_page->ActivationPanel()->isHidden()) << "no Activation at the frame";

    QPlainTextEdit* text = m_page->MacroPanel()->TextField();
    EXPECT_EQ(text->toPlainText(), QString::fromLatin1(CEventMacroParamsDlg::kPlaceholder));
    EXPECT_TRUE(macro->macroText.isEmpty()) << "showing the hint stores nothing";
    const QString longMacro = QStringLiteral("x = 1\n").repeated(12000);
    ASSERT_GT(longMacro.size(), 65536);
    QApplication::clipboard()->setText(longMacro);
    text->selectAll();
    text->paste();
    EXPECT_EQ(macro->macroText, longMacro);

    active->setCurrentRow(1);
    CActivateGblEventParamsDlg* panel = m_page->GlobalActivationPanel();
    ASSERT_FALSE(panel->isHidden()) << "selected in the list";
    EXPECT_TRUE(m_page->MacroPanel()->isHidden());
    EXPECT_FALSE(panel->DescriptionMatch()[0]->isEnabled());
    Press(panel->DescriptionField(), Qt::Key_N, QStringLiteral("N"));
    EXPECT_EQ(global->description, QStringLiteral("N"));
    EXPECT_TRUE(panel->DescriptionMatch()[3]->isEnabled()) << "at the first character";
    EXPECT_FALSE(panel->TransitionMatch()[0]->isEnabled());
    panel->DescriptionMatch()[2]->click();
    EXPECT_EQ(global->descriptionMatch, 2);
    Press(panel->DescriptionField(), Qt::Key_Backspace);
    EXPECT_TRUE(global->description.isEmpty());
    EXPECT_FALSE(panel->DescriptionMatch()[2]->isEnabled()) << "emptied";
    panel->AllOutputsButton()->click();
    EXPECT_TRUE(global->allOutputs);
}

TEST_F(LoopPropPageTest, TheNetworkAddressFollowsEveryKeystrokeAndTheNotifyIdIsStored)
{
    m_page->NewButton()->click();
    m_page->NodeList()->setCurrentRow(0);
    auto* events = dynamic_cast<CEventPrimitive*>(m_editor->Document().GetSelectedNode(&Scene())->GetPrimitive());
    ASSERT_NE(events, nullptr);
    auto* network = dynamic_cast<CPBENetworkActivation*>(events->AddEventAtFrame(orvia::events::kNetworkActivation, 0));
    auto* notify = dynamic_cast<CPBEFrameNotify*>(events->AddEventAtFrame(orvia::events::kFrameNotify, 0));
    ASSERT_TRUE(network && notify);
    m_time.SetAnimationLength(nullptr, 0, false, nullptr);
    CActivateNetworkEventParamsDlg* panel = m_page->NetworkActivationPanel();
    ASSERT_FALSE(panel->isHidden());
    for (const char c : std::string("PC2"))
        Press(panel->HostField(), Qt::Key_A, QString(QChar::fromLatin1(c)));
    EXPECT_EQ(panel->AddressField()->text(), QStringLiteral("\\\\PC2\\FBALL\\\\"));
    Press(panel->MessageField(), Qt::Key_N, QStringLiteral("N"));
    panel->TargetButton(1)->click();
    Press(panel->TransitionField(), Qt::Key_O, QStringLiteral("O"));
    EXPECT_EQ(panel->AddressField()->text(), QStringLiteral("\\\\PC2\\FB1\\N\\O"));
    EXPECT_EQ(network->host, QStringLiteral("PC2"));
    EXPECT_EQ(network->targetIndex, 1);
    EXPECT_TRUE(panel->AddressField()->isReadOnly());

    m_page->EventActions()->ActiveList()->setCurrentRow(1);
    ASSERT_FALSE(m_page->FrameNotifyPanel()->isHidden());
    m_page->FrameNotifyPanel()->IdField()->setValue(27);
    EXPECT_EQ(notify->GetNotifyId(), 27);
}

TEST_F(LoopPropPageTest, TheSaveAsPanelMovesTransitionsAndStoresTheHoldTheOperatorSets)
{
    m_page->NewButton()->click();
    m_page->NodeList()->setCurrentRow(0);
    auto* events = dynamic_cast<CEventPrimitive*>(m_editor->Document().GetSelectedNode(&Scene())->GetPrimitive());
    ASSERT_NE(events, nullptr);
    auto* saveAs =
        dynamic_cast<CPBESaveAsActivation*>(events->AddEventAtFrame(orvia::events::kSaveAsActivation, 0));
    ASSERT_NE(saveAs, nullptr);
    saveAs->SetHold(12.0f);
    ASSERT_TRUE(saveAs->AddTransition(QStringLiteral("Out")));
    m_transitions.Last()->lists[QStringLiteral("In")];
    m_transitions.Last()->lists[QStringLiteral("Out")];
    m_time.SetAnimationLength(nullptr, 0, false, nullptr);
    CSaveAsActivationEventParamsDlg* panel = m_page->SaveAsPanel();
    ASSERT_FALSE(panel->isHidden());
    EXPECT_TRUE(m_page->ActivationPanel()->isHidden()) << "an Activation panel shows no Save As event";
    EXPECT_EQ(panel->HoldField()->GetFrames(), 12);
    EXPECT_EQ(saveAs->GetHold(), 12.0f) << "loading the hold stores nothing";
    EXPECT_FALSE(panel->AvailableList()->findItems(QStringLiteral("Out"), Qt::MatchExactly).size() > 0);
    const QList<QListWidgetItem*> in = panel->AvailableList()->findItems(QStringLiteral("In"), Qt::MatchExactly);
    ASSERT_EQ(in.size(), 1);
    panel->AvailableList()->setCurrentItem(in[0]);
    panel->MoveButton()->click();
    EXPECT_EQ(saveAs->GetTransitions(), (QStringList{"Out", "In"}));
    panel->HoldField()->SetFrames(45);
    EXPECT_EQ(saveAs->GetHold(), 45.0f);
}

TEST_F(LoopPropPageTest, AFrameRateChangesTheTimeCodesNotTheFrames)
{
    LoopPageValues values;
    values.startFrame = 60;
    m_page->SetValues(values);
    m_time.NotifyViewTimers(nullptr, 30.0f);
    const QString atThirty = m_page->StartFrameField()->text();
    m_time.NotifyViewTimers(nullptr, 25.0f);
    EXPECT_NE(m_page->StartFrameField()->text(), atThirty);
    EXPECT_EQ(m_page->StartFrameField()->GetFrames(), 60);
    EXPECT_EQ(m_page->Values().startFrame, 60);
    EXPECT_TRUE(m_codes.empty()) << "a new rate is no change of a value";
}

} // namespace
