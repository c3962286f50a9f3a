// The text frame of a 3D template dragged on the canvas view, through the
// program: a press on the frame's right edge, a drag and the release move
// that edge with the pointer and leave the others; the top edge the same
// upward; each drag is one step of the canvas's history, and Undo puts the
// frame back as it was.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateEditor.h"
#include "views/MfcglView.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The frame on the canvas: left, right, top row and bottom row (canvas
// pixels, rows from the top).
struct FrameOnCanvas
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

FrameOnCanvas FrameShown(C3DTemplate& headline)
{
    FrameOnCanvas shown;
    double lower = 0.0;
    double upper = 0.0;
    EXPECT_TRUE(headline.GetTextBoxScreenRect(&shown.left, &shown.right, &lower, &upper, true, false));
    shown.top = std::min(lower, upper);
    shown.bottom = std::max(lower, upper);
    return shown;
}

QPoint FramePoint(double x, double y)
{
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

class TemplateFrameDrag : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateFrameDrag, DraggingAnEdgeOfTheTextFrameMovesThatEdgeWithThePointerAndUndoes)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    // A template typed into, its frame a margin around its text, shown.
    auto* headline = new C3DTemplate;
    auto* node = new CNode(headline, scene, true);
    node->SetName(QStringLiteral("Headline"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    LOGFONTA face{};
    face.lfHeight = -160;
    face.lfWeight = 400;
    std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
    headline->SetDefaultFont(face);
    headline->ReplaceText(QStringLiteral("ABCD"));
    headline->ApplyDefaultFont(face);
    headline->SetAnimateElements(false);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    headline->GetBoundingBox(&x0, &x1, &y0, &y1, &z0, &z1, false);
    constexpr double kFrameMargin = 0.05;
    headline->Editor().SetBox(x0 - kFrameMargin, x1 + kFrameMargin, y1 + kFrameMargin, y0 - kFrameMargin);
    headline->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
    headline->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    view->SetOutlinesShown(true);
    document->SelectNode(node, true, false, false);
    ASSERT_EQ(view->GetActiveTemplate(), headline);
    headline->SetSelection(0, 3);
    (void)view->grab();
    const std::array<double, 4> original = headline->GetFrameBox();
    const FrameOnCanvas before = FrameShown(*headline);
    ASSERT_LT(before.left, before.right);
    ASSERT_LT(before.top, before.bottom);

    // The right edge, 40 pixels to the right.
    constexpr int kRightStep = 40;
    const QPoint onRight = FramePoint(before.right, (before.top + before.bottom) / 2);
    const int32_t eventsBefore = document->GetUndoList().Count();
    view->OnLButtonDown(CMfcglView::kMouseLeft, onRight);
    ASSERT_EQ(view->TemplateFramePieceHit(), static_cast<int32_t>(C3DTemplate::kFramePieceRight));
    view->OnMouseDrag(CMfcglView::kMouseLeft, onRight + QPoint(kRightStep / 2, 0));
    view->OnMouseDrag(CMfcglView::kMouseLeft, onRight + QPoint(kRightStep, 0));
    view->OnLButtonUp(CMfcglView::kMouseLeft, onRight + QPoint(kRightStep, 0));
    const FrameOnCanvas widened = FrameShown(*headline);
    EXPECT_NEAR(widened.right, before.right + kRightStep, 1.5) << "the edge is where the pointer let go";
    EXPECT_NEAR(widened.left, before.left, 1.5);
    EXPECT_NEAR(widened.top, before.top, 1.5);
    EXPECT_NEAR(widened.bottom, before.bottom, 1.5);
    EXPECT_EQ(document->GetUndoList().Count(), eventsBefore + 1) << "one step of the history";
    EXPECT_EQ(view->GetActiveTemplate(), headline) << "still the template typed into";

    // The top edge, 30 pixels up.
    constexpr int kTopStep = 30;
    const QPoint onTop = FramePoint((widened.left + widened.right) / 2, widened.top);
    view->OnLButtonDown(CMfcglView::kMouseLeft, onTop);
    ASSERT_EQ(view->TemplateFramePieceHit(), static_cast<int32_t>(C3DTemplate::kFramePieceTop));
    view->OnMouseDrag(CMfcglView::kMouseLeft, onTop - QPoint(0, kTopStep));
    view->OnLButtonUp(CMfcglView::kMouseLeft, onTop - QPoint(0, kTopStep));
    const FrameOnCanvas taller = FrameShown(*headline);
    EXPECT_NEAR(taller.top, widened.top - kTopStep, 1.5);
    EXPECT_NEAR(taller.right, widened.right, 1.5);
    EXPECT_NEAR(taller.bottom, widened.bottom, 1.5);
    EXPECT_EQ(document->GetUndoList().Count(), eventsBefore + 2);

    // A press and release without a move files nothing.
    const QPoint stillOnTop = FramePoint((taller.left + taller.right) / 2, taller.top);
    view->OnLButtonDown(CMfcglView::kMouseLeft, stillOnTop);
    view->OnLButtonUp(CMfcglView::kMouseLeft, stillOnTop);
    EXPECT_EQ(document->GetUndoList().Count(), eventsBefore + 2);

    // Undo twice: the frame as it was.
    document->OnUndo();
    document->OnUndo();
    const std::array<double, 4> undone = headline->GetFrameBox();
    for (size_t edge = 0; edge < undone.size(); ++edge)
        EXPECT_DOUBLE_EQ(undone[edge], original[edge]) << "edge " << edge;
}

} // namespace
