// The reaction dialogs of a hot spot: the list with its Add, Edit and
// Remove, the activations' two lists and the macro text, and the
// statements each records; reached from the hot-spot dialog's "Reactions".

#include "TouchSceneFixture.h"

#include "scene/ports/MacroRecording.h"
#include "support/WidgetApplication.h"
#include "touch/dialogs/ActivationReactionDlg.h"
#include "touch/dialogs/HotSpotDialogs.h"
#include "touch/dialogs/HotSpotDlg.h"
#include "touch/dialogs/MacroReactionDlg.h"
#include "touch/dialogs/ReactionsDlg.h"
#include "touch/hotspots/HotSpot.h"
#include "touch/hotspots/HotSpotMgr.h"
#include "platform/services/ServiceSlot.h"
#include "ui/transitiondialogs/ConditionalTransitionWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orvia::test {
namespace {

class ReactionLines : public IMacroRecorder
{
public:
    bool IsRecording() const override { return true; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    std::vector<QString> lines;
};

const QString kSpot = QStringLiteral("ActiveCanvas.Scene.Element(\"Logo\").GetHotSpotMgr(\"Default\").GetHotSpot(0)");

class ReactionDialogs : public TouchSceneTest
{
protected:
    void SetUp() override
    {
        WidgetApplication();
        TouchSceneTest::SetUp();
        Manager().AddNewHotSpot();
        m_spot = Manager().GetHotSpotObject(0);
        ASSERT_NE(m_spot, nullptr);
    }

    // Runs `act` on the next modal dialog that opens, then closes it.
    static void OnNextModal(std::function<void(QDialog&)> act)
    {
        QTimer::singleShot(0, [act = std::move(act)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return OnNextModal(act);
            act(*dialog);
            dialog->accept();
        });
    }
    static void CloseNextModal()
    {
        OnNextModal([](QDialog&) {});
    }
    void AddKind(touch::CReactionsDlg& dialog, int kind)
    {
        dialog.findChild<QComboBox*>(QStringLiteral("ReactionType"))->setCurrentIndex(kind);
        CloseNextModal();
        dialog.AddChosen();
    }

    ReactionLines m_recorder;
    ScopedService<IMacroRecorder> m_recording{&m_recorder};
    touch::CHotSpot* m_spot = nullptr;
};

TEST_F(ReactionDialogs, AddingAnActivationOpensItsEditorInsideAWithBlock)
{
    touch::CReactionsDlg dialog(*m_spot, kSpot, m_scene.get(), nullptr);
    EXPECT_EQ(dialog.AddChosen(), -1) << "no kind chosen";
    dialog.findChild<QComboBox*>(QStringLiteral("ReactionType"))->setCurrentIndex(1);
    OnNextModal([](QDialog& editor) {
        auto* available = editor.findChild<QListWidget*>(QStringLiteral("Available"));
        const auto found = available->findItems(QStringLiteral("Logo Out"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        available->setCurrentItem(found.front());
        editor.findChild<QPushButton*>(QStringLiteral("Move"))->click();
        EXPECT_EQ(editor.findChild<QListWidget*>(QStringLiteral("ToActivate"))->count(), 1);
    });
    EXPECT_EQ(dialog.AddChosen(), 0);
    auto* reaction = dynamic_cast<automation::IActivationReaction*>(m_spot->GetReaction(0));
    ASSERT_NE(reaction, nullptr);
    EXPECT_EQ(reaction->Transitions(), QStringList{QStringLiteral("Logo Out")});
    EXPECT_EQ(m_recorder.lines,
              (std::vector<QString>{kSpot + QStringLiteral(".AddReaction(1)"),
                                    QStringLiteral("With ") + kSpot + QStringLiteral(".GetReaction(0)\r\n"),
                                    QStringLiteral("     .Add \"Logo Out\""), QStringLiteral("\r\nEnd With\r\n")}));
    EXPECT_EQ(dialog.findChild<QListWidget*>(QStringLiteral("Reactions"))->item(0)->text(),
              QStringLiteral("Rxn 0, Activation"));
}

TEST_F(ReactionDialogs, EditingTheSecondOfThreeNamesPositionOne)
{
    touch::CReactionsDlg dialog(*m_spot, kSpot, m_scene.get(), nullptr);
    for (int i = 0; i < 3; ++i)
        AddKind(dialog, 2);
    ASSERT_EQ(m_spot->ReactionCount(), 3);
    m_recorder.lines.clear();
    dialog.findChild<QListWidget*>(QStringLiteral("Reactions"))->setCurrentRow(1);
    CloseNextModal();
    dialog.EditSelected();
    ASSERT_FALSE(m_recorder.lines.empty());
    EXPECT_EQ(m_recorder.lines.front(), QStringLiteral("With ") + kSpot + QStringLiteral(".GetReaction(1)\r\n"));
    dialog.RemoveSelected();
    EXPECT_EQ(m_spot->ReactionCount(), 2);
    EXPECT_EQ(m_recorder.lines.back(), kSpot + QStringLiteral(".RemoveReaction(1)"));
    EXPECT_EQ(dialog.CurrentIndex(), 1);
}

TEST_F(ReactionDialogs, ARulesReactionOpensTheRulesEditor)
{
    // The program's rules editor runs the modal form.
    orvia::ui::CConditionalTransitionWindows editors;
    orvia::ScopedService<orvia::ui::IConditionalTransitions> installed(&editors);
    touch::CReactionsDlg dialog(*m_spot, kSpot, m_scene.get(), nullptr);
    dialog.findChild<QComboBox*>(QStringLiteral("ReactionType"))->setCurrentIndex(0);
    QString shown;
    OnNextModal([&shown](QDialog& editor) { shown = editor.windowTitle(); });
    EXPECT_EQ(dialog.AddChosen(), 0);
    EXPECT_EQ(shown, QStringLiteral("Conditional Transition"));
    EXPECT_EQ(m_recorder.lines.back(), QStringLiteral("\r\nEnd With\r\n"));
}

TEST_F(ReactionDialogs, WithoutAStatementNothingIsRecorded)
{
    touch::CReactionsDlg dialog(*m_spot, QString(), m_scene.get(), nullptr);
    AddKind(dialog, 2);
    EXPECT_EQ(m_spot->ReactionCount(), 1);
    EXPECT_TRUE(m_recorder.lines.empty()) << "no lone End With either";
}

TEST_F(ReactionDialogs, TheMacroEditorShowsTheHintStoresEveryChangeAndRecordsOnClose)
{
    m_spot->AddNewReaction(2);
    auto* macro = dynamic_cast<automation::IMacroReaction*>(m_spot->GetReaction(0));
    ASSERT_NE(macro, nullptr);
    {
        touch::CMacroReactionDlg editor(*macro, true, nullptr);
        auto* text = editor.findChild<QPlainTextEdit*>(QStringLiteral("MacroText"));
        EXPECT_EQ(text->toPlainText(), QString::fromLatin1(touch::CMacroReactionDlg::kHint));
        EXPECT_EQ(macro->GetMacro(), QString()) << "showing changes nothing";
        text->setPlainText(QStringLiteral("MsgBox \"hi\""));
        EXPECT_EQ(macro->GetMacro(), QStringLiteral("MsgBox \"hi\""));
        editor.done(QDialog::Accepted);
    }
    ASSERT_EQ(m_recorder.lines.size(), 1u);
    EXPECT_EQ(m_recorder.lines[0], QStringLiteral("     .Macro = \"MsgBox \"\"hi\"\"\""));
}

TEST_F(ReactionDialogs, AHeldNameHidesTheFirstAvailableNameItBegins)
{
    m_spot->AddNewReaction(1);
    auto* activation = dynamic_cast<automation::IActivationReaction*>(m_spot->GetReaction(0));
    ASSERT_NE(activation, nullptr);
    ASSERT_TRUE(activation->Add(QStringLiteral("logo")));
    touch::CActivationReactionDlg editor(*activation, m_scene.get(), false, nullptr);
    auto* available = editor.findChild<QListWidget*>(QStringLiteral("Available"));
    EXPECT_TRUE(available->findItems(QStringLiteral("Logo Out"), Qt::MatchExactly).isEmpty());
    auto* move = editor.findChild<QPushButton*>(QStringLiteral("Move"));
    EXPECT_TRUE(move->isHidden());
    auto* held = editor.findChild<QListWidget*>(QStringLiteral("ToActivate"));
    held->setCurrentRow(0);
    EXPECT_EQ(move->text(), QString::fromLatin1(touch::CActivationReactionDlg::kRemoveCaption));
    move->click();
    EXPECT_TRUE(activation->Transitions().isEmpty());
    EXPECT_FALSE(available->findItems(QStringLiteral("Logo Out"), Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(m_recorder.lines.empty()) << "told not to record";
}

TEST_F(ReactionDialogs, TheHotSpotDialogsReactionsButtonOpensThem)
{
    touch::CHotSpotDialogs dialogs{touch::CHotSpotDlg::Hooks()};
    ASSERT_TRUE(dialogs.CreateHotSpotDialog(nullptr));
    dialogs.ShowHotSpots(*m_scene);
    touch::CHotSpotDlg& dialog = *dialogs.Dialog();
    dialog.findChild<QListWidget*>(QStringLiteral("AvailableNodes"))->setCurrentRow(0);
    dialog.findChild<QListWidget*>(QStringLiteral("RelatedHotspots"))->setCurrentRow(0);
    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("Reactions"));
    ASSERT_TRUE(button->isEnabled());
    bool opened = false;
    OnNextModal([&opened](QDialog& shown) { opened = dynamic_cast<touch::CReactionsDlg*>(&shown) != nullptr; });
    button->click();
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace orvia::test
