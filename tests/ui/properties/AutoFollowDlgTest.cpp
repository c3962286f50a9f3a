// The "Auto Follow and Size" window: the reference choice, the axis
// defaults, the point codes and the recorded statements.

#include "ui/properties/AutoFollowDlg.h"

#include "../EditorTestSupport.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"

#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace auto_follow_dlg_test {

const CS kFollowCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class FollowMacros : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool recording = true;
    std::vector<QString> lines;
};

class AutoFollowDlgTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::test::WidgetApplication();
        m_editor = std::make_unique<orvia::test::EditorCanvas>(kFollowCanvas);
        m_first = AddNode(QStringLiteral("Box"));
        m_last = AddNode(QStringLiteral("Label \"1\""));
        m_view = std::make_unique<QWidget>();
        m_dialog = std::make_unique<CAutoFollowDlg>();
        m_dialog->show();
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_view.reset();
        m_editor.reset();
        SceneTest::TearDown();
    }
    CNode* AddNode(const QString& name)
    {
        CSceneGraph& scene = *m_editor->Document().GetCurrentScene();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Image2D, name, &scene);
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        return node;
    }
    bool Target(CNode* node) { return m_dialog->SetTarget(m_view.get(), &m_editor->Document(), node); }
    void Choose(const QString& text)
    {
        QComboBox* combo = m_dialog->ReferenceCombo();
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    FollowMacros m_macros;
    orvia::ScopedService<orvia::IMacroRecorder> m_recorder{&m_macros};
    std::unique_ptr<orvia::test::EditorCanvas> m_editor;
    std::unique_ptr<QWidget> m_view;
    std::unique_ptr<CAutoFollowDlg> m_dialog;
    CNode* m_first = nullptr;
    CNode* m_last = nullptr;
};

TEST_F(AutoFollowDlgTest, NextNodeOnTheLastNodeStoresAnEmptyNameOfKindNext)
{
    ASSERT_TRUE(Target(m_last));
    Choose(QStringLiteral("{Next Node}"));
    EXPECT_EQ(m_dialog->Settings().referenceName, QString());
    EXPECT_EQ(m_dialog->Settings().referenceKind, CAutoFollowSettings::kKindNext);
}

TEST_F(AutoFollowDlgTest, ANodeChosenAsReferenceIsFollowedByItsLabel)
{
    ASSERT_TRUE(Target(m_last));
    EXPECT_EQ(m_dialog->NameEdit()->text(), m_last->GetNodeName());
    Choose(QStringLiteral("Box"));
    EXPECT_EQ(m_dialog->Settings().referenceKind, CAutoFollowSettings::kKindGuid);
    EXPECT_FALSE(m_dialog->Settings().referenceName.isEmpty());
    ASSERT_NE(m_last->GetAutoFollowSettings(), nullptr);
    EXPECT_EQ(m_last->GetAutoFollowSettings()->referenceName, m_dialog->Settings().referenceName);
    EXPECT_EQ(m_last->GetAutoFollowTarget(), m_first);
    // Back to "{Unattached}": the relation is reset.
    Choose(QStringLiteral("{Unattached}"));
    EXPECT_EQ(m_dialog->Settings(), CAutoFollowSettings{});
}

TEST_F(AutoFollowDlgTest, AnAxisTurnedOnTakesItsDefaultPoints)
{
    ASSERT_TRUE(Target(m_last));
    Choose(QStringLiteral("Box"));
    m_dialog->AxisCheck(1)->click();
    EXPECT_EQ(m_dialog->Settings().anchor[1], 2) << "Y: bottom";
    EXPECT_EQ(m_dialog->Settings().connect[1], 2);
    EXPECT_TRUE(m_dialog->AnchorButton(1, 2)->isChecked());
    m_dialog->AxisCheck(0)->click();
    m_dialog->AxisCheck(2)->click();
    EXPECT_EQ(m_dialog->Settings().anchor[0], 0);
    EXPECT_EQ(m_dialog->Settings().connect[2], 0);
    m_dialog->AnchorButton(2, 2)->click();
    EXPECT_EQ(m_dialog->Settings().anchor[2], 3) << "Z back";
    m_dialog->AnchorButton(0, 2)->click();
    EXPECT_EQ(m_dialog->Settings().anchor[0], 2) << "X right";
    m_dialog->AxisCheck(0)->click();
    EXPECT_EQ(m_dialog->Settings().anchor[0], -1);
    EXPECT_EQ(m_dialog->Settings().connect[0], -1);
}

TEST_F(AutoFollowDlgTest, TheTargetIsNamedOncePerNodePerRecording)
{
    ASSERT_TRUE(Target(m_last));
    Choose(QStringLiteral("Box"));
    m_dialog->AxisCheck(0)->click();
    m_dialog->OffsetSpin(0)->setValue(1.5);
    const std::vector<QString> expected = {
        QStringLiteral("set tgt = Activecanvas.Scene.Element(\"Label \"\"1\"\"\")"),
        QStringLiteral("set af = tgt.GetAutoFollowSettings"),
        QStringLiteral("af.ReferenceNode = \"%1\"").arg(m_dialog->Settings().referenceName),
        QStringLiteral("af.ConnectX 0"),
        QStringLiteral("af.ReferenceAnchorX 0"),
        QStringLiteral("af.PositionOffsetX 1.500000"),
    };
    EXPECT_EQ(m_macros.lines, expected);

    // Another node is named again; so is this one after the recording stopped.
    AddNode(QStringLiteral("Line"));
    m_macros.lines.clear();
    ASSERT_TRUE(Target(m_first));
    Choose(QStringLiteral("Line"));
    m_dialog->ScaleCheck(0)->click();
    ASSERT_GE(m_macros.lines.size(), 3u);
    EXPECT_EQ(m_macros.lines[0], QStringLiteral("set tgt = Activecanvas.Scene.Element(\"Box\")"));
    EXPECT_EQ(m_macros.lines.back(), QStringLiteral("af.ScaleX 1"));
    m_macros.recording = false;
    m_dialog->ScaleCheck(0)->click();
    m_macros.recording = true;
    m_macros.lines.clear();
    m_dialog->ScaleCheck(0)->click();
    ASSERT_FALSE(m_macros.lines.empty());
    EXPECT_EQ(m_macros.lines[0], QStringLiteral("set tgt = Activecanvas.Scene.Element(\"Box\")"));
}

TEST_F(AutoFollowDlgTest, ANodeDeletedMeanwhileIsNeverTouched)
{
    ASSERT_TRUE(Target(m_last));
    m_editor->Document().GetCurrentScene()->RemoveNode(m_last, true, false);
    m_macros.lines.clear();
    m_dialog->AxisCheck(0)->click();
    EXPECT_EQ(m_dialog->Target(), nullptr);
    EXPECT_TRUE(m_macros.lines.empty());
}

TEST_F(AutoFollowDlgTest, TheOpenWindowFollowsTheSelection)
{
    ASSERT_TRUE(Target(m_first));
    CTimelineDoc& document = m_editor->Document();
    // As the canvas announces a click on another node.
    ASSERT_TRUE(document.SetSelectedNode(m_last));
    document.UpdateAllViews(nullptr, orvia::hint::kSelectNode, m_last);
    EXPECT_EQ(m_dialog->Target(), m_last);
    EXPECT_EQ(m_dialog->NameEdit()->text(), m_last->GetNodeName());
    // Another hint, or a hidden window, leaves the node.
    document.UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, m_first);
    EXPECT_EQ(m_dialog->Target(), m_last);
    m_dialog->hide();
    document.UpdateAllViews(nullptr, orvia::hint::kSelectNode, m_first);
    EXPECT_EQ(m_dialog->Target(), m_last);
}

TEST_F(AutoFollowDlgTest, EvaluateOnDemandStaysHiddenAndItsFlagIsKept)
{
    CAutoFollowSettings stored;
    stored.referenceName = QString::fromStdString(m_first->GetDescription(false));
    stored.anchor[0] = stored.connect[0] = 0;
    stored.flags = 8 | 4; // on demand
    ASSERT_TRUE(m_last->SetAutoFollow(&stored));
    ASSERT_NE(m_last->GetAutoFollowSettings(), nullptr);
    ASSERT_TRUE(Target(m_last));
    EXPECT_TRUE(m_dialog->OnDemandBox()->isChecked());
    EXPECT_TRUE(m_dialog->OnDemandBox()->isHidden());
    EXPECT_FALSE(m_dialog->OnDemandBox()->isEnabled());
    EXPECT_TRUE(m_dialog->EvaluateButton()->isHidden());
    EXPECT_FALSE(m_dialog->EvaluateButton()->isEnabled());
    Choose(QStringLiteral("Box"));
    ASSERT_NE(m_last->GetAutoFollowSettings(), nullptr);
    EXPECT_EQ(m_last->GetAutoFollowSettings()->flags & 4u, 4u) << "an edit keeps the flag";
    m_dialog->Evaluate();
    EXPECT_EQ(m_last->GetAutoFollowSettings()->flags & 4u, 4u) << "evaluating puts it back";
}

TEST_F(AutoFollowDlgTest, FromExternalSceneShowsOnlyForARelationThatNamesOne)
{
    ASSERT_TRUE(Target(m_last));
    EXPECT_TRUE(m_dialog->ExternalBox()->isHidden());
    CAutoFollowSettings stored;
    stored.referenceName = QStringLiteral("Box");
    stored.referenceKind = CAutoFollowSettings::kKindName;
    stored.externalReference = QStringLiteral("Scores");
    stored.externalReferenceKind = CAutoFollowSettings::kKindName;
    m_last->SetAutoFollow(&stored);
    ASSERT_TRUE(Target(m_first));
    ASSERT_TRUE(Target(m_last));
    EXPECT_FALSE(m_dialog->ExternalBox()->isHidden());
    EXPECT_TRUE(m_dialog->ExternalBox()->isChecked());
    EXPECT_EQ(m_dialog->ReferenceCombo()->currentText(), QStringLiteral("Box")) << "the stored relation keeps its list";
    ASSERT_TRUE(Target(m_first));
    EXPECT_TRUE(m_dialog->ExternalBox()->isHidden());
}

TEST(AutoFollowDlgKinds, MatchKindsAreReadByText)
{
    EXPECT_EQ(CAutoFollowDlg::KindOfText(QString()), -1);
    EXPECT_EQ(CAutoFollowDlg::KindOfText(QStringLiteral("Description")), 1);
    EXPECT_EQ(CAutoFollowDlg::KindOfText(QStringLiteral("GUID")), 2);
    EXPECT_EQ(CAutoFollowDlg::KindOfText(QStringLiteral("Previous")), 7);
    EXPECT_EQ(CAutoFollowDlg::KindOfText(QStringLiteral("Next")), 8);
    EXPECT_EQ(CAutoFollowDlg::KindOfText(QStringLiteral("Name")), 0);
}

} // namespace auto_follow_dlg_test
