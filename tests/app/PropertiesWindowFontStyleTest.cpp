// The "2D Font" page through the program: a face chosen in its face box
// becomes the properties window's current style at once, and "&APPLY"
// makes it the canvas document's current text style; the face preview
// button opens the TrueType preview, whose OK chooses its face.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "support/app/InProcessProgram.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/fonts/TTFontPreviewDlg.h"
#include "ui/fonts/TTFontPreviewWnd.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/StyleView.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace properties_window_font_style_test {

class PropertiesWindowFontStyle : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowFontStyle, AFaceChosenOnThePageReachesTheStyleAndApplyTakesItToTheCanvas)
{
    if (!App().GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    QMdiSubWindow* frame = App().GetPropertiesFrame();
    ASSERT_NE(frame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(frame->widget());
    ASSERT_NE(properties, nullptr);
    CFontStylePage* page = properties->Pages()->FontStylePage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(properties->Sheet()->SetActivePage(page));
    EXPECT_EQ(page->StyleDocument(), &properties->Document());

    const QString before = orvia::engine2d::FaceNameOf(document->GetCurrentTextFont());
    QComboBox* faces = page->FaceBox();
    int chosen = -1;
    for (int i = 0; i < faces->count() && chosen < 0; ++i) {
        if (faces->itemText(i).compare(before, Qt::CaseInsensitive) != 0 && faces->itemText(i).toLatin1().size() < 31)
            chosen = i;
    }
    if (chosen < 0)
        GTEST_SKIP() << "no second font face is installed";
    const QString face = faces->itemText(chosen);
    faces->setCurrentIndex(chosen);
    faces->activated(chosen);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(properties->Document().CurrentFont()), face);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(document->GetCurrentTextFont()), before) << "not applied yet";

    page->ApplyButton()->click();
    EXPECT_EQ(orvia::engine2d::FaceNameOf(document->GetCurrentTextFont()), face);
    EXPECT_EQ(document->GetCurrentTextEffects().updateFlag, 1) << "the apply marker came along";

    // The face preview button: the TrueType preview opens on the page's
    // face, and its OK brings the face it lists first to the page's style.
    QString opened;
    QString picked;
    QTimer::singleShot(0, [&] {
        auto* preview = dynamic_cast<orvia::ui::CTTFontPreviewDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        opened = preview->FaceName();
        preview->FontList()->setCurrentRow(0);
        picked = preview->FaceName();
        preview->accept();
    });
    page->PreviewButton()->click();
    EXPECT_EQ(opened, face);
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(page->FaceName(), picked);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(properties->Document().CurrentFont()), picked.left(31));

    // With a text window selected on the canvas, the preview's grid opens
    // on the character its caret is on.
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    auto* text = new CWindow2D(CWindow2D::kText);
    text->SetSize(320, 60);
    text->SetWindowRect({0, 0, 320, 60});
    text->LegacyWindow().Resize({0, 0, 320, 60});
    text->LegacyWindow().DLObject().AddWideText(QStringLiteral("Scores"));
    ASSERT_TRUE(text->LegacyWindow().DLObject().MoveCaretPos(1));
    auto* node = new CNode(text, scene, true);
    node->SetName(QStringLiteral("Scores"));
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    document->SelectNode(node, true, false, false);
    ASSERT_EQ(orvia::ui::CTTFontPreviewDlg::CanvasCaretCode(), int32_t{'c'});
    int32_t shown = -1;
    QTimer::singleShot(0, [&] {
        auto* preview = dynamic_cast<orvia::ui::CTTFontPreviewDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        preview->Grid()->grab(); // its first paint
        shown = preview->Grid()->CurrentCode();
        preview->reject();
    });
    page->PreviewButton()->click();
    EXPECT_EQ(shown, int32_t{'c'});
}

} // namespace properties_window_font_style_test
