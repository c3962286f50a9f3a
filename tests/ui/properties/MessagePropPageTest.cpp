// The "Message" page of the properties window: scene edits and their
// recorded statements, the node flags of the active transition's nodes, the
// transition's node lists and flags, and the inherit-state dialog.

#include "ui/properties/MessagePropPage.h"
#include "ui/effectdialogs/EffectsStylePage.h"

#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/dialogs/DlgTransitionList.h"
#include "ui/dialogs/MouseOverListBox.h"
#include "ui/eventdialogs/DlgEventHotkey.h"
#include "ui/eventdialogs/TransitionHotKeyPage.h"
#include "ui/properties/InheritStateDlg.h"

#include "../EditorTestSupport.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "ui/ports/ConditionalTransitions.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace message_prop_page_test {

const CS kMessageCanvas(640, 360, 1, 1, 0, 0, 25.0f);
const QString kEffectIn = QStringLiteral("Effect In");

class MessageMacros : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

// Types the text into the edit as the operator would.
void TypeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

void LeaveEdit(QLineEdit* edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

class MessagePropPageTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::test::WidgetApplication();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kMessageCanvas);
        m_window = std::make_unique<CPropertiesWindow>(&m_editor->Document());
        m_page = dynamic_cast<CMessagePropPage*>(m_window->Sheet()->FindPage(QStringLiteral("Message")));
        ASSERT_NE(m_page, nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        m_editor.reset();
        SceneTest::TearDown();
    }
    CSceneGraph& Scene() { return *m_editor->Document().GetCurrentScene(); }
    // A node of the scene; with `transition`, also in that transition.
    CNode* AddNode(const QString& name, const QString& transition = QString())
    {
        CNode* node = orvia::test::MakeNode(0, name);
        EXPECT_GE(Scene().AddLink(node, nullptr, -1, false), 0);
        if (!transition.isEmpty()) {
            EXPECT_TRUE(node->AddTransformation(transition, true, nullptr, -1));
        }
        return node;
    }
    // Makes "Effect In" the active transition and shows the nodes selected.
    void ShowSelected(const std::vector<CNode*>& nodes)
    {
        CTransformEvent* transition = Transition();
        ASSERT_NE(transition, nullptr);
        Scene().SetActiveTransformName(kEffectIn);
        Scene().ClearTimelineNodes();
        for (CNode* node : nodes) {
            m_editor->Document().SetSelectedNode(node);
        }
        m_page->UpdatePage();
    }
    CTransformEvent* Transition()
    {
        auto* manager = dynamic_cast<CTransformEventMgr*>(&Scene().GetTransformEvents());
        return manager ? manager->GetEventForName(kEffectIn) : nullptr;
    }
    std::vector<QString> Lines() const { return m_macros.lines; }

    CTransformEventsFactory m_factory;
    orvia::ScopedService<orvia::ITransformEventsFactory> m_factoryService{&m_factory};
    MessageMacros m_macros;
    orvia::ScopedService<orvia::IMacroRecorder> m_recorder{&m_macros};
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<CPropertiesWindow> m_window;
    CMessagePropPage* m_page = nullptr;
};

TEST_F(MessagePropPageTest, TheMessageTabTakesThePlaceOfTheTransitionTab)
{
    EXPECT_EQ(m_window->GetPage(CPropertiesWindow::kMessagePageId), m_page);
    EXPECT_EQ(m_window->Sheet()->FindPage(QStringLiteral("Transition")), nullptr);
    EXPECT_NE(m_page->HotKeys(), nullptr);
    EXPECT_TRUE(m_page->TransitionGroup()->isAncestorOf(m_page->HotKeys()));
}

// A document update reaching the shown message tab marks the message page
// as the source of the last change (4), which the colour picker reads; the
// update of a tab in the background leaves the word alone.
TEST_F(MessagePropPageTest, AnUpdateOfTheShownTabMakesItTheLastChangeSource)
{
    CTimelineDoc& document = m_editor->Document();
    m_window->show();
    ASSERT_TRUE(m_window->Sheet()->SetActivePage(m_page));
    document.SetLastChangeSource(0);
    document.UpdateAllViews(nullptr, CMessagePropPage::kHintTransitionVisible, nullptr);
    EXPECT_EQ(document.GetLastChangeSource(), 4);

    ASSERT_TRUE(m_window->Sheet()->SetActivePage(0));
    ASSERT_NE(m_window->Sheet()->currentWidget(), m_page);
    document.SetLastChangeSource(1);
    document.UpdateAllViews(nullptr, CMessagePropPage::kHintTransitionVisible, nullptr);
    m_page->UpdatePage();
    EXPECT_EQ(document.GetLastChangeSource(), 1);
}

// A change on the "2D Font FX" page makes it the last change's source (1).
TEST_F(MessagePropPageTest, AChangeOnTheFontEffectsTabMakesItTheLastChangeSource)
{
    CTimelineDoc& document = m_editor->Document();
    CEffectsStylePage* effects = m_window->FontEffectsPage();
    ASSERT_NE(effects, nullptr);
    document.SetLastChangeSource(4);
    ASSERT_TRUE(effects->AddButton()->isEnabled());
    effects->AddButton()->click();
    EXPECT_EQ(document.GetLastChangeSource(), 1);
}

TEST_F(MessagePropPageTest, RenamingTheSceneRecordsTheNameWhenTheEditIsLeft)
{
    m_page->UpdatePage();
    m_page->NameEdit()->clear();
    TypeInto(m_page->NameEdit(), QStringLiteral("Say \"hi\""));
    EXPECT_EQ(Scene().GetMessageName(), QStringLiteral("Say \"hi\"")) << "the scene takes each change";
    EXPECT_TRUE(Lines().empty()) << "nothing is recorded while typing";
    LeaveEdit(m_page->NameEdit());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], QStringLiteral("ActiveCanvas.Scene.Name \"Say \"\"hi\"\"\""));
    LeaveEdit(m_page->NameEdit());
    EXPECT_EQ(Lines().size(), 1u) << "leaving again without a change records nothing";

    TypeInto(m_page->DescriptionEdit(), QStringLiteral("Late"));
    LeaveEdit(m_page->DescriptionEdit());
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1], QStringLiteral("ActiveCanvas.Scene.Description \"Late\""));
    EXPECT_EQ(Scene().GetMessageDescription(), QStringLiteral("Late"));
}

TEST_F(MessagePropPageTest, NamesStopAt255Characters)
{
    EXPECT_EQ(m_page->NameEdit()->maxLength(), 255);
    EXPECT_EQ(m_page->DescriptionEdit()->maxLength(), 255);
    EXPECT_EQ(m_page->NodeDescriptionEdit()->maxLength(), 255);
}

TEST_F(MessagePropPageTest, PersistentIsRecordedQuotedWithoutALineEnd)
{
    m_page->UpdatePage();
    m_page->PersistentBox()->click();
    EXPECT_TRUE(Scene().IsPersistent());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], QStringLiteral("ActiveCanvas.Scene.Persistent \"true\""));
}

TEST_F(MessagePropPageTest, PriorityIsRecordedAtTheEndOfADragOnly)
{
    m_page->UpdatePage();
    QSlider* slider = m_page->PrioritySlider();
    slider->setSliderDown(true);
    slider->setValue(4);
    slider->setValue(5);
    EXPECT_EQ(Scene().GetScenePriority(), 1) << "position 5 is priority 1";
    EXPECT_EQ(m_page->PriorityNumber()->text(), QStringLiteral("5"));
    EXPECT_TRUE(Lines().empty()) << "not while dragging";
    slider->setSliderDown(false);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], QStringLiteral("ActiveCanvas.Scene.Priority 1"));
}

TEST_F(MessagePropPageTest, LoopOnAMixedPairTurnsBothOff)
{
    CNode* first = AddNode(QStringLiteral("Bug"), kEffectIn);
    CNode* second = AddNode(QStringLiteral("Crawl"), kEffectIn);
    first->SetLoop(true);
    ShowSelected({first, second});
    EXPECT_EQ(m_page->LoopBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(m_page->NodeGroup()->title(), QStringLiteral("Multiple Nodes Properties"));

    m_page->LoopBox()->click();
    EXPECT_FALSE(first->GetLoopFlag());
    EXPECT_FALSE(second->GetLoopFlag());
    EXPECT_EQ(m_page->LoopBox()->checkState(), Qt::Unchecked);
    const std::vector<QString> off = {QStringLiteral("ActiveCanvas.Scene.Element(\"Bug\").Loop false\r\n"),
                                      QStringLiteral("ActiveCanvas.Scene.Element(\"Crawl\").Loop false\r\n")};
    EXPECT_EQ(Lines(), off);

    m_page->LoopBox()->click();
    EXPECT_TRUE(first->GetLoopFlag()) << "an all-off selection turns it on";
    EXPECT_TRUE(second->GetLoopFlag());
    EXPECT_EQ(m_page->LoopBox()->checkState(), Qt::Checked);
}

TEST_F(MessagePropPageTest, NodeFlagsGoToEveryNodeWithTheirStatements)
{
    CNode* node = AddNode(QStringLiteral("Logo"), kEffectIn);
    ShowSelected({node});
    m_page->HoldLastBox()->click();
    EXPECT_TRUE(node->GetHoldLastFrame());
    m_page->InheritStateBox()->click();
    EXPECT_TRUE(node->GetInheritState());
    EXPECT_TRUE(node->GetInheritTextureFrame()) << "inherit state takes the texture frame along";
    EXPECT_TRUE(m_page->StatesButton()->isEnabled());
    EXPECT_TRUE(m_page->FromNodeEdit()->isEnabled());
    const std::vector<QString> lines = {
        QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").HoldLastFrame true\r\n"),
        QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").InheritState true\r\n"),
        QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").InheritTextureFrame true\r\n"),
    };
    EXPECT_EQ(Lines(), lines);

    TypeInto(m_page->FromNodeEdit(), QStringLiteral("Anchor"));
    EXPECT_EQ(node->GetActiveTransformation()->GetInheritNodeName(), QStringLiteral("Anchor"));
    EXPECT_TRUE(m_page->FromSceneEdit()->isEnabled()) << "a source node opens the scene source";
    TypeInto(m_page->NodeDescriptionEdit(), QStringLiteral("tag"));
    EXPECT_EQ(node->GetTag(), "tag");

    m_page->InheritStateBox()->click();
    EXPECT_FALSE(node->GetInheritState());
    EXPECT_FALSE(m_page->FromNodeEdit()->isEnabled());
    EXPECT_TRUE(m_page->FromNodeEdit()->text().isEmpty());
}

TEST_F(MessagePropPageTest, NodeBoxTitlesCutLongNames)
{
    const QString longName = QString(40, QLatin1Char('n'));
    CNode* node = AddNode(longName, kEffectIn);
    ShowSelected({node});
    EXPECT_EQ(m_page->NodeGroup()->title(), QStringLiteral("'") + QString(25, QLatin1Char('n'))
                                                + QStringLiteral("...' Properties"));
    ShowSelected({});
    EXPECT_EQ(m_page->NodeGroup()->title(), QStringLiteral("Properties N/A"));
    EXPECT_FALSE(m_page->LoopBox()->isEnabled());
}

TEST_F(MessagePropPageTest, TheBaseTransformSetHidesAddAndRemove)
{
    AddNode(QStringLiteral("Bug"), kEffectIn);
    ShowSelected({});
    EXPECT_FALSE(m_page->AddRemoveButton()->isHidden());
    QString base = Scene().GetTransformSetName();
    Scene().SetActiveTransformName(base.isEmpty() ? QStringLiteral("Default") : base);
    m_page->UpdatePage();
    EXPECT_TRUE(m_page->AddRemoveButton()->isHidden());
    EXPECT_TRUE(m_page->AddRemoveButton()->text().isEmpty());
}

TEST_F(MessagePropPageTest, AddPutsTheAvailableSelectionIntoTheTransition)
{
    AddNode(QStringLiteral("Bug"), kEffectIn);
    CNode* plain = AddNode(QStringLiteral("Strap \"A\""));
    ShowSelected({});
    const int available = m_page->AvailableList()->count();
    ASSERT_EQ(m_page->ActiveList()->count(), 1);
    const QList<QListWidgetItem*> found = m_page->AvailableList()->findItems(QStringLiteral("Strap \"A\""), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.front()->setSelected(true);
    EXPECT_TRUE(Scene().IsNodeInTimeline(plain)) << "the list selects the node in the scene";
    EXPECT_EQ(m_page->AddRemoveButton()->text(), QStringLiteral("&Add >>"));

    m_page->AddRemoveButton()->click();
    EXPECT_TRUE(plain->HasTransformation(kEffectIn));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0],
              QStringLiteral("ActiveCanvas.Scene.Transition(\"Effect In\").AddNode \"Strap \"\"A\"\"\"\r\n"));
    EXPECT_EQ(m_page->ActiveList()->count(), 2);
    EXPECT_EQ(m_page->AvailableList()->count(), available - 1);
}

TEST_F(MessagePropPageTest, ANodeOfSeveralTransitionsTakesItsSourceFromThePickList)
{
    AddNode(QStringLiteral("Bug"), kEffectIn);
    CNode* plain = AddNode(QStringLiteral("Strap"));
    ASSERT_TRUE(plain->AddTransformation(QStringLiteral("Other"), true, nullptr, 0));
    ASSERT_GE(plain->GetTransformationCount(), 2);
    ShowSelected({});
    const QList<QListWidgetItem*> found = m_page->AvailableList()->findItems(QStringLiteral("Strap"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.front()->setSelected(true);
    bool picked = false;
    QTimer::singleShot(0, [&picked] {
        QWidget* shown = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                           : QApplication::activeModalWidget();
        auto* list = dynamic_cast<orvia::ui::CDlgTransitionList*>(shown);
        if (!list)
            return;
        const QList<QListWidgetItem*> other = list->List()->findItems(QStringLiteral("Other"), Qt::MatchExactly);
        if (other.isEmpty())
            return;
        picked = true;
        list->List()->setCurrentItem(other.front());
    });
    m_page->AddRemoveButton()->click();
    ASSERT_TRUE(picked);
    EXPECT_TRUE(plain->HasTransformation(kEffectIn));
}

TEST_F(MessagePropPageTest, TransitionFlagsAreRecordedWithTheTransitionName)
{
    AddNode(QStringLiteral("Bug"), kEffectIn);
    ShowSelected({});
    m_page->VisibleBox()->click();
    EXPECT_EQ(Transition()->IsVisible(), m_page->VisibleBox()->isChecked());
    m_page->PreventReactivationBox()->click();
    EXPECT_TRUE(Transition()->GetNoReactivation());
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], QStringLiteral("ActiveCanvas.Scene.Transition(\"Effect In\").Visible %1\r\n")
                              .arg(m_page->VisibleBox()->isChecked() ? "true" : "false"));
    EXPECT_EQ(Lines()[1], QStringLiteral("ActiveCanvas.Scene.Transition(\"Effect In\").AllowReactivation false\r\n"));
}

TEST_F(MessagePropPageTest, HotKeyIsRecordedOnEveryOkAndGpiZeroIsOfferedAsNone)
{
    AddNode(QStringLiteral("Bug"), kEffectIn);
    ShowSelected({});
    Transition()->SetGPI(0);
    m_page->HotKeys()->Refresh();
    EXPECT_EQ(m_page->HotKeys()->GpiField()->text(), QStringLiteral("0"));
    int32_t offered = 99;
    QTimer::singleShot(0, [&offered] {
        auto* dialog = dynamic_cast<CDlgEventHotkey*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->GetGpi();
        dialog->accept();
    });
    m_page->HotKeys()->ConfigureButton()->click();
    EXPECT_EQ(offered, -1);
    EXPECT_EQ(Transition()->GetGPI(), -1);
    const std::vector<QString> lines = {
        QStringLiteral("ActiveCanvas.Scene.Transition(\"Effect In\").HotKey 0\r\n"),
        QStringLiteral("ActiveCanvas.Scene.Transition(\"Effect In\").SetGPI -1\r\n"),
    };
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(m_page->HotKeys()->GpiField()->text(), QStringLiteral("N/A"));

    QTimer::singleShot(0, [] {
        if (auto* dialog = dynamic_cast<CDlgEventHotkey*>(QApplication::activeModalWidget())) {
            dialog->accept();
        }
    });
    m_page->HotKeys()->ConfigureButton()->click();
    ASSERT_EQ(Lines().size(), 3u) << "an unchanged OK records the hot key again, not the GPI";
    EXPECT_EQ(Lines()[2], QStringLiteral("ActiveCanvas.Scene.Transition(\"Effect In\").HotKey 0\r\n"));
}

TEST_F(MessagePropPageTest, SummaryFoldsFlagsIntoTwoBitFields)
{
    CNode* first = AddNode(QStringLiteral("A"), kEffectIn);
    CNode* second = AddNode(QStringLiteral("B"), kEffectIn);
    EXPECT_EQ(CMessagePropPage::SummarizeFlags({}), 0xFFFF) << "no node: every field unseen";
    second->SetHoldLastFrame(true);
    const uint16_t summary = CMessagePropPage::SummarizeFlags({first, second});
    EXPECT_EQ(CMessagePropPage::Field(summary, CMessagePropPage::kHoldLastShift), CMessagePropPage::kFieldMixed);
    EXPECT_EQ(CMessagePropPage::Field(summary, CMessagePropPage::kLoopShift), CMessagePropPage::kFieldOff);
    const uint16_t one = CMessagePropPage::SummarizeFlags({second});
    EXPECT_EQ(CMessagePropPage::Field(one, CMessagePropPage::kHoldLastShift), CMessagePropPage::kFieldOn);
}

// ---- the inherit-state dialog ----

TEST_F(MessagePropPageTest, InheritStateShowsSharedAttributesOnceAndOkGivesBothNodesTheList)
{
    CNode* first = AddNode(QStringLiteral("A"), kEffectIn);
    CNode* second = AddNode(QStringLiteral("B"), kEffectIn);
    first->GetActiveTransformation()->SetAttributeIds({orvia::attr::Transparency});
    second->GetActiveTransformation()->SetAttributeIds({orvia::attr::Transparency, orvia::attr::XPosition});
    CInheritStateDlg dialog({first, second});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inherit State Configuration (Multiple Nodes)"));
    ASSERT_EQ(dialog.InheritedList()->count(), 2) << "the shared attribute shows once";
    const QString shared = dialog.InheritedList()->item(0)->text();
    EXPECT_FALSE(shared.isEmpty());

    dialog.AddAllButton()->click();
    const int joined = dialog.InheritedList()->count();
    dialog.AddAllButton()->click();
    EXPECT_EQ(dialog.InheritedList()->count(), joined) << "no second copy";

    dialog.InheritedList()->item(0)->setSelected(true);
    dialog.RemoveButton()->click();
    EXPECT_EQ(dialog.InheritedList()->count(), joined - 1);
    dialog.accept();
    EXPECT_EQ(first->GetActiveTransformation()->GetAttributeIds(), second->GetActiveTransformation()->GetAttributeIds());
    EXPECT_EQ(first->GetActiveTransformation()->GetAttributeIds().size(), static_cast<std::size_t>(joined - 1));
}

TEST_F(MessagePropPageTest, AnEmptiedInheritedListLeavesEveryNodeEmpty)
{
    CNode* node = AddNode(QStringLiteral("A"), kEffectIn);
    node->GetActiveTransformation()->SetAttributeIds({orvia::attr::Transparency});
    CInheritStateDlg dialog({node});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Inherit State Configuration (A)"));
    dialog.RemoveAllButton()->click();
    dialog.accept();
    EXPECT_TRUE(node->GetActiveTransformation()->GetAttributeIds().empty());
}

TEST_F(MessagePropPageTest, StatesOpensTheDialogForTheActiveSelection)
{
    CNode* node = AddNode(QStringLiteral("Logo"), kEffectIn);
    ShowSelected({node});
    m_page->InheritStateBox()->click();
    QString title;
    QTimer::singleShot(0, [&title] {
        auto* dialog = dynamic_cast<CInheritStateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        dialog->reject();
    });
    m_page->StatesButton()->click();
    EXPECT_EQ(title, QStringLiteral("Inherit State Configuration (Logo)"));
}

// The page's "Conditional Transition" opens the rules editor once one is
// installed; "Config HotSpots" waits for the hot-spot dialog's service.
class CountedRulesEditor : public orvia::ui::IConditionalTransitions
{
public:
    void ShowTransitionDialog() override { ++shows; }
    QWidget* TransitionDialog() override { return nullptr; }
    bool CreateTransitionDialog(QWidget*) override { return false; }
    int shows = 0;
};

TEST_F(MessagePropPageTest, ConditionalTransitionOpensTheRulesEditorWhenOneIsInstalled)
{
    const auto button = [this](const char* text) {
        for (QPushButton* candidate : m_page->findChildren<QPushButton*>()) {
            if (candidate->text() == QLatin1String(text))
                return candidate;
        }
        return static_cast<QPushButton*>(nullptr);
    };
    QPushButton* conditional = button("Conditional Transition");
    QPushButton* hotSpots = button("Config HotSpots");
    ASSERT_NE(conditional, nullptr);
    ASSERT_NE(hotSpots, nullptr);
    AddNode(QStringLiteral("Logo"), kEffectIn);
    ShowSelected({});
    EXPECT_FALSE(conditional->isEnabled()) << "no rules editor";

    CountedRulesEditor editor;
    orvia::ScopedService<orvia::ui::IConditionalTransitions> installed(&editor);
    ShowSelected({});
    ASSERT_TRUE(conditional->isEnabled());
    EXPECT_FALSE(hotSpots->isEnabled()) << "no hot-spot dialog";
    conditional->click();
    EXPECT_EQ(editor.shows, 1);
    EXPECT_TRUE(Lines().empty()) << "the editor records its own opening line";
}

} // namespace message_prop_page_test
