// The edit overlay of a 3D template in the canvas view, through the
// program: while the template is typed into, the view's paint shows its
// caret, the red boxes of its selection, the blue text frame and the frame
// tab; a press on the frame's top edge picks piece 405 and one on the tab
// 500; the tab of a template not under edit is clear; and a kept selection
// survives the template's deselection.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/ReferenceImage.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateEditor.h"
#include "views/MfcglView.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

LOGFONTA OverlayFace()
{
    LOGFONTA font{};
    font.lfHeight = -160;
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, "DejaVu Sans", sizeof font.lfFaceName - 1);
    return font;
}

orvia::Image OverlayShownImage(CMfcglView& view)
{
    const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    orvia::Image image(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            image.SetPixelRGBA(x, y, (static_cast<uint32_t>(qRed(p)) << 24) | (static_cast<uint32_t>(qGreen(p)) << 16) |
                                         (static_cast<uint32_t>(qBlue(p)) << 8) | static_cast<uint32_t>(qAlpha(p)));
        }
    }
    return image;
}

// Pixels near a pure colour (0xRRGGBB).
int OverlayPixelsOf(const orvia::Image& image, uint32_t rgb)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.PixelRGBA(x, y) >> 8;
            bool near = true;
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) < 40;
            count += near ? 1 : 0;
        }
    }
    return count;
}

C3DTemplate* OverlayTemplate(CSceneGraph& scene, const char* name, const QString& text)
{
    auto* made = new C3DTemplate;
    auto* node = new CNode(made, &scene, true);
    node->SetName(QString::fromLatin1(name));
    if (scene.AddLink(node, nullptr, -1, true) < 0)
        return nullptr;
    made->SetDefaultFont(OverlayFace());
    made->ReplaceText(text);
    made->ApplyDefaultFont(OverlayFace());
    // The caret shows for a template whose characters do not animate one by one.
    made->SetAnimateElements(false);
    // The frame, a margin around the text, shows with JustifyClip once it
    // is laid out.
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    made->GetBoundingBox(&x0, &x1, &y0, &y1, &z0, &z1, false);
    constexpr double kMargin = 0.05;
    made->Editor().SetBox(x0 - kMargin, x1 + kMargin, y1 + kMargin, y0 - kMargin);
    made->Editor().SetOption(C3DTemplateEditor::kJustifyClip, 1);
    made->Editor().SetOption(C3DTemplateEditor::kFrameLaidOut, 1);
    return made;
}

class TemplateEditOverlay : public orvia::test::InProcessProgramTest
{
};

TEST_F(TemplateEditOverlay, TheViewShowsTheCaretSelectionFrameAndTabAndAPressFindsTheirPieces)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    C3DTemplate* headline = OverlayTemplate(*scene, "Headline", QStringLiteral("ABCD"));
    C3DTemplate* strap = OverlayTemplate(*scene, "Strap", QStringLiteral("xy"));
    ASSERT_NE(headline, nullptr);
    ASSERT_NE(strap, nullptr);
    // The strap stands below the headline (its start key moved).
    constexpr int32_t kOverlayStartKey = 2;
    strap->GetOwnerNode()->SetAttributeAllTransforms(static_cast<int32_t>(orvia::attr::YPosition), -0.35,
                                                     kOverlayStartKey);
    view->SetOutlinesShown(true);
    document->SelectNode(headline->GetOwnerNode(), true, false, false);
    ASSERT_EQ(view->GetActiveTemplate(), headline);
    headline->SetSelection(0, 3);
    ASSERT_EQ(headline->SelectedNodes().Size(), 3u);

    const orvia::Image shown = OverlayShownImage(*view);
    orvia::test::ExpectImageMatchesReference(shown, "views/template_edit_overlay", 24);
    EXPECT_GT(OverlayPixelsOf(shown, 0xFF0000), 20) << "red selection boxes";
    EXPECT_GT(OverlayPixelsOf(shown, 0x0000FF), 20) << "the blue text frame";

    // The tab is opaque only on the template under edit.
    EXPECT_EQ(headline->GetFrameTabAlpha(), 1.0);
    EXPECT_EQ(strap->GetFrameTabAlpha(), 0.0);

    // Presses (canvas pixels, rows from the top) on the frame's top edge and
    // on the tab above its left end.
    double left = 0.0, right = 0.0, lower = 0.0, upper = 0.0;
    ASSERT_TRUE(headline->GetTextBoxScreenRect(&left, &right, &lower, &upper, true, false));
    const double pixelsPerUnit = headline->GetScreenScale(false, false);
    ASSERT_GT(pixelsPerUnit, 0.0);
    const struct
    {
        QPoint at;
        int32_t piece;
    } presses[] = {
        {QPoint(static_cast<int>(std::lround((left + right) / 2)), static_cast<int>(std::lround(upper))),
         C3DTemplate::kFramePieceTop},
        {QPoint(static_cast<int>(std::lround(left + (right - left) / 8)),
                static_cast<int>(std::lround(upper - 0.05 * pixelsPerUnit))),
         C3DTemplate::kFrameTabName},
    };
    for (const auto& p : presses) {
        view->OnLButtonDown(CMfcglView::kMouseLeft, p.at);
        EXPECT_EQ(view->TemplateFramePieceHit(), p.piece) << "the press's pick, at " << p.at.x() << "," << p.at.y();
        view->OnLButtonUp(CMfcglView::kMouseLeft, p.at);
        EXPECT_EQ(view->GetActiveTemplate(), headline);
        EXPECT_EQ(headline->SelectedNodes().Size(), 3u) << "the press keeps the selection";
    }

    // Deselected with its selection kept, the set stays; without, it empties.
    headline->SetKeepSelection(true);
    document->SelectNode(strap->GetOwnerNode(), true, false, false);
    EXPECT_EQ(headline->SelectedNodes().Size(), 3u);
    headline->SetKeepSelection(false);
    document->SelectNode(headline->GetOwnerNode(), true, false, false);
    document->SelectNode(strap->GetOwnerNode(), true, false, false);
    EXPECT_EQ(headline->SelectedNodes().Size(), 0u);
}

} // namespace
