// The "2D Font" page through the program: a face chosen in its face box
// becomes the properties window's current style at once, and "&APPLY"
// makes it the canvas document's current text style; the face preview
// button opens the TrueType preview, whose OK chooses its face.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "support/ProgramArguments.h"
#include "text/engine2d/EngineTypes.h"
#include "ui/PropertiesWindow.h"
#include "ui/StylePropSheet.h"
#include "ui/fonts/TTFontPreviewDlg.h"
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

TEST(PropertiesWindowFontStyle, AFaceChosenOnThePageReachesTheStyleAndApplyTakesItToTheCanvas)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = app.GetTimelineDoc();
    QMdiSubWindow* frame = app.GetPropertiesFrame();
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
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace properties_window_font_style_test
