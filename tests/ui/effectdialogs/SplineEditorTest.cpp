// The "Spline Editor" as a spline window opens it through the application's
// editor service: a path drawn with the mouse becomes the window's path and
// motion path, the reverse box stores the segments last to first, OK
// without a path says "No path was entered!" and stays open, and the
// window's arcs and points come back into the editor the next time.

#include "effects/paths/FxData.h"
#include "effects/paths/FxOp.h"
#include "effects/paths/MotionPath.h"
#include "effects/paths/SplineWindow.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/services/ServiceSlot.h"
#include "ui/effectdialogs/PathEditor.h"
#include "ui/effectdialogs/SplineEditor.h"
#include "ui/controls/TimeCode.h"
#include "ui/effectdialogs/TypeOnCurveDlg.h"
#include "ui/texttools/WideRichEdit.h"

#include "support/WidgetApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QFontInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using orvia::ui::CPathEditor;
using orvia::ui::CTypeOnCurveDlg;

void Drag(CPathEditor& editor, QPointF from, QPointF to)
{
    const QPointF global = editor.mapToGlobal(from.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &press);
    QMouseEvent move(QEvent::MouseMove, to, editor.mapToGlobal(to.toPoint()), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, editor.mapToGlobal(to.toPoint()), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &release);
}

class SplineEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        m_previous = orvia::InstallService<orvia::ISplineEditor>(&m_editor);
    }
    void TearDown() override { orvia::InstallService<orvia::ISplineEditor>(m_previous); }

    // What the operator does in the open dialog; answers the dialog's result.
    std::function<int(CTypeOnCurveDlg&)> act;
    orvia::PromptCollector prompts;

private:
    orvia::ui::CSplineEditor m_editor{[this](QDialog& dialog) {
        auto& curve = dynamic_cast<CTypeOnCurveDlg&>(dialog);
        return act ? act(curve) : QDialog::Rejected;
    }};
    orvia::ISplineEditor* m_previous = nullptr;
};

TEST_F(SplineEditor, DrawnPointsBecomeTheWindowsPath)
{
    CSplineWindow window;
    act = [](CTypeOnCurveDlg& dialog) {
        dialog.Editor().resize(720, 486);
        // Two points, each dragged out along its direction, then an arc.
        Drag(dialog.Editor(), {100, 200}, {140, 200});
        Drag(dialog.Editor(), {400, 200}, {400, 260});
        dialog.Editor().SetTool(CPathEditor::Tool::Arc);
        Drag(dialog.Editor(), {500, 300}, {560, 300});
        dialog.TextField().SetWindowTextW(QStringLiteral("On a curve"));
        dialog.ShowAtButton().click();
        dialog.ShowAtField().SetFrames(40);
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(window.EditSpline());
    const CFxData* path = window.GetPathData();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->GetOpCount(), 3u);
    const auto* first = dynamic_cast<const CFxOp*>(path->GetOp(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Kind(), orvia::paths::kPoint);
    EXPECT_FLOAT_EQ(first->Param(orvia::paths::kStart), 100.0f);
    EXPECT_FLOAT_EQ(first->Param(orvia::paths::kXCenter), 200.0f);
    EXPECT_FLOAT_EQ(first->Param(orvia::paths::kRadius), 40.0f);
    const auto* second = dynamic_cast<const CFxOp*>(path->GetOp(1));
    EXPECT_FLOAT_EQ(second->Param(orvia::paths::kYCenter), 90.0f);
    const auto* arc = dynamic_cast<const CFxOp*>(path->GetOp(2));
    EXPECT_EQ(arc->Kind(), orvia::paths::kArc);
    EXPECT_FLOAT_EQ(arc->Param(orvia::paths::kRadius), 60.0f);
    EXPECT_FLOAT_EQ(arc->Param(orvia::paths::kEnd), 360.0f);
    ASSERT_NE(window.GetTextPath(), nullptr);
    EXPECT_GT(window.GetTextPath()->GetSampleCount(), 3000);
    EXPECT_FALSE(window.IsAnimated());
    EXPECT_EQ(window.GetShowAtFrame(), 40);
    EXPECT_EQ(window.GatherText(), QStringLiteral("On a curve"));
    EXPECT_EQ(prompts.Count(), 0u);

    // The next edit shows the window's arcs and points; the reverse box
    // stores them last to first.
    int shown = -1;
    act = [&shown](CTypeOnCurveDlg& dialog) {
        shown = dialog.Editor().GetSegmentCount();
        EXPECT_EQ(dialog.TextField().GetWindowTextW(), QStringLiteral("On a curve"));
        dialog.ReverseBox().setChecked(true);
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(window.EditSpline());
    EXPECT_EQ(shown, 3);
    ASSERT_EQ(window.GetPathData()->GetOpCount(), 3u);
    EXPECT_EQ(dynamic_cast<const CFxOp*>(window.GetPathData()->GetOp(0))->Kind(), orvia::paths::kArc);
    EXPECT_FLOAT_EQ(dynamic_cast<const CFxOp*>(window.GetPathData()->GetOp(2))->Param(orvia::paths::kStart), 100.0f);
}

TEST_F(SplineEditor, OkWithoutAPathStaysOpenAndSaysSo)
{
    CSplineWindow window;
    bool stayedOpen = false;
    act = [&stayedOpen](CTypeOnCurveDlg& dialog) {
        dialog.accept();
        stayedOpen = dialog.result() != QDialog::Accepted;
        return QDialog::Rejected; // then Cancel
    };
    EXPECT_FALSE(window.EditSpline());
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("No path was entered!"));
    EXPECT_EQ(window.GetPathData(), nullptr);
}

// The operator pastes rich text into the dialog's text field: Ctrl+V takes
// its plain text, which the spline window then shows.
TEST_F(SplineEditor, APasteInTheTextFieldTakesPlainText)
{
    CSplineWindow window;
    act = [](CTypeOnCurveDlg& dialog) {
        dialog.Editor().resize(720, 486);
        Drag(dialog.Editor(), {100, 200}, {140, 200});
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {\\b Bold} curve}"));
        mime->setText(QStringLiteral("Bold curve"));
        QApplication::clipboard()->setMimeData(mime);
        dialog.TextField().selectAll();
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
        QCoreApplication::sendEvent(&dialog.TextField(), &paste);
        EXPECT_FALSE(dialog.TextField().LastPasteWasRtf());
        EXPECT_FALSE(dialog.TextField().GetCharFormat(0).IsBold());
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(window.EditSpline());
    EXPECT_EQ(window.GatherText(), QStringLiteral("Bold curve"));
}

TEST_F(SplineEditor, TheTextFieldsFontIsKeptInTheSettings)
{
    CFxData path;
    CTypeOnCurveDlg dialog(path, {});
    QFont font = dialog.TextField().font();
    font.setPixelSize(27);
    dialog.TextField().setFont(font);
    dialog.reject();
    CTypeOnCurveDlg next(path, {});
    EXPECT_EQ(QFontInfo(next.TextField().font()).pixelSize(), 27);
}

TEST_F(SplineEditor, TheRightButtonTakesTheLastSegmentBack)
{
    CFxData path;
    path.AddPoint(1, 2, 3, 4, 5);
    path.AddQuadratic(1, 1, 1, 0, 1); // not shown in the editor
    CTypeOnCurveDlg dialog(path, {});
    EXPECT_EQ(dialog.Editor().GetSegmentCount(), 1);
    EXPECT_EQ(dialog.TextField().GetWindowTextW(), QString::fromLatin1(CTypeOnCurveDlg::kDefaultText));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog.Editor(), &press);
    EXPECT_EQ(dialog.Editor().GetSegmentCount(), 0);
    orvia::ui::PathEditorSegment none;
    EXPECT_FALSE(dialog.Editor().GetSegment(0, &none));
    EXPECT_EQ(none.Get("Colour").Type(), orvia::VT_EMPTY);
}

} // namespace
