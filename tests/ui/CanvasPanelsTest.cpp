// The canvas view's tool windows: the squeeze arrows' messages, the
// auto-hide panel's "{None}" and template choice, the transition picker's
// size and result, and the view's commands that show the panels.

#include "ui/dialogs/AutoHideDlg.h"
#include "ui/dialogs/CanvasPanels.h"
#include "ui/dialogs/DlgTransitionList.h"
#include "ui/dialogs/MouseOverListBox.h"
#include "ui/dialogs/SqueezeDialog.h"

#include "EditorTestSupport.h"

#include "document/commands/CommandIds.h"
#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "platform/egl/EglContext.h"
#include "views/MfcglView.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"
#include "transitions/TransitionConditionContent.h"

#include "support/WidgetApplication.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class CSceneGraph;

namespace {

using orvia::ui::AutoHideDlg;
using orvia::ui::CDlgTransitionList;
using orvia::ui::CSqueezeDialog;

const CS kPanelsCanvas(640, 360, 1, 1, 0, 0, 25.0f);

class CanvasPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        CPrimitive::SetContentConditionMaker(&CTransitionConditionContent::MakeForPrimitive);
    }
    void TearDown() override { CPrimitive::SetContentConditionMaker(nullptr); }
};

TEST_F(CanvasPanelsTest, AHeldSqueezeArrowSendsOneMessageAStepAndOneAtTheEnd)
{
    std::vector<uint32_t> sent;
    CSqueezeDialog dialog(nullptr, [&sent](uint32_t message) { sent.push_back(message); });
    EXPECT_EQ(dialog.Arrow(0)->minimum(), -500);
    EXPECT_EQ(dialog.Arrow(1)->maximum(), 500);
    for (int step = 0; step < 3; ++step)
        dialog.Arrow(0)->stepBy(1);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(dialog.Arrow(0), &release);
    dialog.Arrow(1)->stepBy(-1);
    dialog.Arrow(1)->stepBy(2);
    const uint32_t word = CSqueezeDialog::kExpandWord;
    EXPECT_EQ(sent, (std::vector<uint32_t>{word, word, word, CSqueezeDialog::kGestureEnd, CSqueezeDialog::kSqueezeRow,
                                           CSqueezeDialog::kExpandRow}));
    // The row messages keep their numbers: squeeze is the lower one.
    EXPECT_EQ(CSqueezeDialog::kExpandRow, CSqueezeDialog::kSqueezeRow + 1);
}

TEST_F(CanvasPanelsTest, AutoHideNoneClearsTheTarget)
{
    orvia::test::EditorCanvas editor(kPanelsCanvas);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    CWindow2D* text = editor.AddText(QStringLiteral("Hide me"), 10, 10, 200, 40);
    ASSERT_NE(text, nullptr);
    CNode* node = text->GetOwnerNode();
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(text->SetContentCondition(QStringLiteral("{0000-TEMPLATE}"), QString(), true));

    AutoHideDlg dialog;
    dialog.SetNode(node);
    EXPECT_EQ(dialog.NodeName()->text(), node->GetNodeName());
    EXPECT_EQ(dialog.ChosenIdentity(), QStringLiteral("{0000-TEMPLATE}"));
    ASSERT_GE(dialog.TemplateList()->count(), 1);
    EXPECT_EQ(dialog.TemplateList()->itemText(0), QStringLiteral("{None}"));
    dialog.OnTemplateChosen(0);
    orvia::ITransitionCondition::Description target;
    EXPECT_FALSE(text->DescribeContentCondition(target));
    EXPECT_EQ(dialog.ChosenName(), QStringLiteral("{None}"));
}

TEST_F(CanvasPanelsTest, APrimitiveWithoutAutoHideListsNoneAlone)
{
    CPrimitive::SetContentConditionMaker(nullptr);
    orvia::test::EditorCanvas editor(kPanelsCanvas);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    editor.AddText(QStringLiteral("Template"), 10, 100, 200, 40);
    CWindow2D* text = editor.AddText(QStringLiteral("Follower"), 10, 10, 200, 40);
    ASSERT_NE(text, nullptr);
    AutoHideDlg dialog;
    dialog.SetNode(text->GetOwnerNode());
    EXPECT_EQ(dialog.TemplateList()->count(), 1);
}

TEST_F(CanvasPanelsTest, ANodeWithoutTransformationsGivesAnEmptyDefaultPopup)
{
    CDlgTransitionList empty(nullptr, nullptr);
    EXPECT_EQ(empty.width(), 78);
    EXPECT_EQ(empty.height(), 3);
    EXPECT_EQ(empty.Result(), QStringLiteral("Default"));

    orvia::test::EditorCanvas editor(kPanelsCanvas);
    CWindow2D* text = editor.AddText(QStringLiteral("Moves"), 10, 10, 200, 40);
    ASSERT_NE(text, nullptr);
    CNode* node = text->GetOwnerNode();
    ASSERT_TRUE(node->AddTransformation(QStringLiteral("Out"), true, nullptr, 0));
    CDlgTransitionList list(nullptr, node);
    ASSERT_EQ(list.List()->count(), node->GetTransformationCount());
    EXPECT_GE(list.width(), 78);
    const int out = list.List()->row(list.List()->findItems(QStringLiteral("Out"), Qt::MatchExactly).value(0));
    ASSERT_GE(out, 0);
    // Passing over "Out" previews it without choosing it.
    list.List()->MouseOver(list.List()->visualItemRect(list.List()->item(out)).center());
    EXPECT_EQ(node->GetTransformationName(), QStringLiteral("Out"));
    EXPECT_EQ(list.Result(), QStringLiteral("Default"));
    // A click chooses it.
    const QPoint centre = list.List()->visualItemRect(list.List()->item(out)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(centre), QPointF(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.List()->viewport(), &click);
    }
    EXPECT_EQ(list.Result(), QStringLiteral("Out"));
    EXPECT_EQ(list.result(), QDialog::Accepted);
}

TEST_F(CanvasPanelsTest, TheViewsCommandsShowThePanels)
{
    orvia::ui::CCanvasPanels panels;
    panels.ShowSqueezePanel(nullptr);
    ASSERT_NE(panels.SqueezePanel(), nullptr);
    EXPECT_TRUE(panels.SqueezePanel()->isVisible());
    panels.ShowAutoHidePanel(nullptr, nullptr);
    ASSERT_NE(panels.AutoHidePanel(), nullptr);
    EXPECT_TRUE(panels.AutoHidePanel()->isVisible());
    delete panels.SqueezePanel();
    delete panels.AutoHidePanel();
}

// The menu items' states: Auto Hide for an object that takes an auto-hide
// template, ticked while it has one; Auto Follow/Size for an object that
// can be moved; both greyed without a selection.
TEST_F(CanvasPanelsTest, TheAutoHideAndAutoFollowItemsFollowTheSelectedObject)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::test::EditorCanvas editor(kPanelsCanvas);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    CWindow2D* text = editor.AddText(QStringLiteral("Hide me"), 10, 10, 200, 40);
    ASSERT_NE(text, nullptr);
    auto view = std::make_unique<CMfcglView>(&editor.Document());
    ASSERT_TRUE(view->OnCreate());
    editor.Outputs().Bind(view.get());
    view->AttachFrameBuffer(editor.CanvasBuffer());
    const auto stateOf = [&view](uint32_t command) {
        orvia::cmd::CommandState state{true, true};
        EXPECT_TRUE(view->OnUpdateCommand(command, state));
        return state;
    };
    CSceneGraph* scene = editor.Document().GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    editor.Document().SelectNode(nullptr, true, false, false, scene);
    EXPECT_FALSE(stateOf(orvia::cmd::ID_AUTO_HIDE).enabled);
    EXPECT_FALSE(stateOf(orvia::cmd::ID_AUTO_FOLLOW).enabled);
    editor.Document().SelectNode(text->GetOwnerNode(), true, false, false, scene);
    EXPECT_TRUE(stateOf(orvia::cmd::ID_AUTO_FOLLOW).enabled);
    orvia::cmd::CommandState hide = stateOf(orvia::cmd::ID_AUTO_HIDE);
    EXPECT_TRUE(hide.enabled);
    EXPECT_FALSE(hide.checked) << "no template yet";
    ASSERT_TRUE(text->SetContentCondition(QStringLiteral("{0000-TEMPLATE}"), QString(), true));
    EXPECT_TRUE(stateOf(orvia::cmd::ID_AUTO_HIDE).checked);
    // Without auto hide for its kind the item is greyed.
    ASSERT_TRUE(text->SetContentCondition(QString(), QString(), false));
    CPrimitive::SetContentConditionMaker(nullptr);
    hide = stateOf(orvia::cmd::ID_AUTO_HIDE);
    EXPECT_FALSE(hide.enabled);
    EXPECT_FALSE(hide.checked);
    editor.Outputs().Unbind();
    view->DetachDocument();
}

TEST_F(CanvasPanelsTest, AutoHideDocksOverTheMainWindowsStatusBar)
{
    QMainWindow frame;
    auto* view = new QWidget;
    frame.setCentralWidget(view);
    frame.statusBar()->showMessage(QStringLiteral("Ready"));
    frame.setGeometry(100, 80, 800, 600);
    frame.show();
    orvia::ui::CCanvasPanels panels;
    panels.ShowAutoHidePanel(view, nullptr);
    orvia::ui::AutoHideDlg* panel = panels.AutoHidePanel();
    ASSERT_NE(panel, nullptr);
    const QPoint barTop = frame.statusBar()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(panel->frameGeometry().bottom() + 1, barTop.y());
    EXPECT_EQ(panel->frameGeometry().left(), barTop.x());
    delete panel;
}

} // namespace
