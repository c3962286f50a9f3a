// A playlist line's own cut effects: the line effect editor reached by the
// "x" key and Effect Properties, and what it leaves on the line.

#include "document/commands/CommandIds.h"
#include "effects/cuts/CutEffectParams.h"
#include "platform/prompt/PromptService.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/panel/PlayListDialog.h"
#include "support/WidgetApplication.h"
#include "ui/effectdialogs/LineCutEffectDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace playlist_line_effects_test {

using orvia::playlist::CPlayListCtrl;
using orvia::playlist::CPlayListDialog;
using orvia::playlist::CPlayListLine;
using orvia::ui::CLineCutEffectDlg;
namespace field = orvia::playlist::field;
namespace cmd = orvia::cmd;

class PlayListLineEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        m_panel = std::make_unique<CPlayListDialog>(nullptr);
        m_panel->resize(800, 360);
        m_panel->Initialise(true, [](bool) {});
        grid().SetCell(0, field::kFileName, "/msgs/00000001.orv");
        grid().SetCursor(0, field::kFileName);
    }
    CPlayListCtrl& grid() const { return *m_panel->Grid(); }
    CPlayListLine& line() const { return *grid().Body().Line(0); }

    // Runs `act` on the editor as soon as it is up; counts the editors seen.
    void OnEditor(std::function<void(CLineCutEffectDlg&)> act)
    {
        QTimer::singleShot(0, m_panel.get(), [this, act] {
            auto* dialog = dynamic_cast<CLineCutEffectDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++m_editors;
            act(*dialog);
        });
    }
    static void Choose(CLineCutEffectDlg& dialog, int direction, const char* kind)
    {
        dialog.KindList(direction)->setCurrentText(QString::fromLatin1(kind));
    }
    void EffectPropertiesFromTheMenu()
    {
        const std::unique_ptr<QMenu> menu = grid().MakeContextMenu();
        for (QAction* action : menu->actions()) {
            if (action->data().toUInt() == cmd::ID_PLAYLIST_EFFECT_PROPERTIES)
                action->trigger();
        }
    }

    std::unique_ptr<CPlayListDialog> m_panel;
    int m_editors = 0;
};

TEST_F(PlayListLineEffects, TheXKeyOnTheEffectColumnEditsTheCursorLinesEffects)
{
    OnEditor([](CLineCutEffectDlg& dialog) { dialog.reject(); });
    QTest::keyClick(&grid(), Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_editors, 0) << "not on the File Name column";
    grid().SetCursor(0, field::kEffect);
    OnEditor([](CLineCutEffectDlg& dialog) {
        Choose(dialog, CLineCutEffectDlg::kIn, "Dissolve");
        Choose(dialog, CLineCutEffectDlg::kOut, "Push");
        dialog.accept();
    });
    QTest::keyClick(&grid(), Qt::Key_X);
    EXPECT_EQ(m_editors, 1);
    EXPECT_EQ(line().Text(field::kEffect), "Dissolve/Push");
    EXPECT_EQ(line().Text(field::kFileName), "/msgs/00000001.orv");
    EXPECT_EQ(line().TransitionPairName(), QStringLiteral("Dissolve/Push"));
    ASSERT_NE(line().InParams(), nullptr);
    ASSERT_NE(line().OutParams(), nullptr);
    EXPECT_EQ(line().InParams()->GetKind(), QStringLiteral("Dissolve"));
    EXPECT_EQ(line().OutParams()->GetKind(), QStringLiteral("Push"));
    // Neither was drawn last before: the effect out is.
    EXPECT_FALSE(line().InParams()->m_bPrimary);
    EXPECT_TRUE(line().OutParams()->m_bPrimary);
}

TEST_F(PlayListLineEffects, CtrlXCutsAndOpensNoEditor)
{
    grid().SetCursor(0, field::kEffect);
    OnEditor([](CLineCutEffectDlg& dialog) { dialog.reject(); });
    QTest::keyClick(&grid(), Qt::Key_X, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_editors, 0);
}

TEST_F(PlayListLineEffects, AMissingSideIsNoneAndRenderLastBoxesAreExclusive)
{
    OnEditor([](CLineCutEffectDlg& dialog) {
        Choose(dialog, CLineCutEffectDlg::kIn, "Wipe");
        dialog.RenderLastBox(CLineCutEffectDlg::kIn)->setChecked(true);
        EXPECT_FALSE(dialog.RenderLastBox(CLineCutEffectDlg::kOut)->isChecked());
        EXPECT_FALSE(dialog.RenderLastBox(CLineCutEffectDlg::kOut)->isEnabled()) << "no effect out";
        dialog.accept();
    });
    EffectPropertiesFromTheMenu();
    EXPECT_EQ(m_editors, 1);
    EXPECT_EQ(line().Text(field::kEffect), "Wipe/None");
    ASSERT_NE(line().InParams(), nullptr);
    EXPECT_TRUE(line().InParams()->m_bPrimary);
    EXPECT_EQ(line().OutParams(), nullptr);
}

TEST_F(PlayListLineEffects, ANewKindKeepsTheLengthAndCancelKeepsTheLine)
{
    grid().SetCell(0, field::kEffect, "Dissolve/None");
    line().ParseTransitionPair("Dissolve/None");
    line().InParams()->m_nFrames = 40;
    OnEditor([](CLineCutEffectDlg& dialog) {
        Choose(dialog, CLineCutEffectDlg::kIn, "Hinge");
        ASSERT_NE(dialog.GetParams(CLineCutEffectDlg::kIn), nullptr);
        EXPECT_EQ(dialog.GetParams(CLineCutEffectDlg::kIn)->m_nFrames, 40);
        dialog.reject();
    });
    EffectPropertiesFromTheMenu();
    EXPECT_EQ(line().Text(field::kEffect), "Dissolve/None");
    EXPECT_EQ(line().InParams()->GetKind(), QStringLiteral("Dissolve"));

    OnEditor([](CLineCutEffectDlg& dialog) {
        Choose(dialog, CLineCutEffectDlg::kIn, "Hinge");
        dialog.accept();
    });
    EffectPropertiesFromTheMenu();
    EXPECT_EQ(m_editors, 2);
    EXPECT_EQ(line().Text(field::kEffect), "Hinge/None");
    EXPECT_EQ(line().InParams()->GetKind(), QStringLiteral("Hinge"));
    EXPECT_EQ(line().InParams()->m_nFrames, 40);
}

TEST_F(PlayListLineEffects, AnEffectTextNotYetParsedIsTheEditorsStart)
{
    line().SetFieldText(field::kEffect, "Push(LE)/Dissolve");
    ASSERT_EQ(line().InParams(), nullptr);
    OnEditor([](CLineCutEffectDlg& dialog) {
        EXPECT_EQ(dialog.KindList(CLineCutEffectDlg::kIn)->currentText(), QStringLiteral("Push"));
        EXPECT_EQ(dialog.KindList(CLineCutEffectDlg::kOut)->currentText(), QStringLiteral("Dissolve"));
        dialog.accept();
    });
    EXPECT_TRUE(m_panel->EditLineEffect(&line()));
    EXPECT_EQ(line().Text(field::kEffect), "Push/Dissolve");
}

} // namespace playlist_line_effects_test
