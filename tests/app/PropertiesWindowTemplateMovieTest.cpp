// A movie chosen on the "Surface" tab for a selected 3D template: each of
// its characters plays the movie with the movie dialog's settings.

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "media/movie/MovieMgr.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/media/MovieClips.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/template/Template3D.h"
#include "ui/MovieDialog.h"
#include "ui/PropertiesWindow.h"
#include "ui/properties/StyleView.h"
#include "ui/properties/SurfacePropPage.h"
#include "ui/properties/SurfaceRecord.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace properties_window_template_movie_test {

class PropertiesWindowTemplateMovie : public orvia::test::InProcessProgramTest
{
};

TEST_F(PropertiesWindowTemplateMovie, TheMovieDialogsSettingsReachTheTemplatesCharacterMovies)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CTimelineDoc* document = App().GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    LOGFONTA face{};
    face.lfHeight = -200;
    face.lfWeight = 400;
    std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
    auto* target = new C3DTemplate;
    auto* node = new CNode(target, scene, true);
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    target->SetDefaultFont(face);
    target->ApplyDefaultFont(face);
    document->SelectNode(node, true, false, false);
    for (const char* key : {"O", "K"}) {
        QKeyEvent press(QEvent::KeyPress, key[0] == 'O' ? Qt::Key_O : Qt::Key_K, Qt::NoModifier,
                        QString::fromLatin1(key));
        QApplication::sendEvent(view, &press);
    }
    ASSERT_EQ(target->GetTextCharacters().size(), 2u);
    document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);

    QMdiSubWindow* frame = App().GetPropertiesFrame();
    ASSERT_NE(frame, nullptr);
    auto* properties = dynamic_cast<CStyleView*>(frame->widget());
    ASSERT_NE(properties, nullptr);
    properties->ActivatePage(CPropertiesWindow::kSurfacePageId);
    CSurfacePropPage* page = properties->Pages()->SurfacePage();
    ASSERT_EQ(page->GetPrimitive(), target);

    // "Media" in the source list; the dialog takes the clip with "Loop" off
    // and "Play to End" on.
    const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<orvia::ui::CMovieDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        answered = true;
        dialog->findChild<orvia::ui::CWideRichEdit*>()->SetWindowTextW(clip);
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (box->text() == QLatin1String("&Loop"))
                box->setChecked(false);
            if (box->text() == QLatin1String("&Play to End"))
                box->setChecked(true);
        }
        dialog->accept();
    });
    poll.start();
    auto* sources = dynamic_cast<QComboBox*>(page->Control(CSurfacePropPage::kSourceList));
    ASSERT_NE(sources, nullptr);
    const int mediaRow = sources->findData(orvia::ui::surface::kSourceKindMedia);
    ASSERT_GE(mediaRow, 0);
    sources->setCurrentIndex(mediaRow);
    sources->activated(mediaRow);
    ASSERT_TRUE(answered);

    for (CCharacterPrimitive* character : target->GetTextCharacters()) {
        orvia::ICharacterMovie* movie = character->GetMovie();
        ASSERT_NE(movie, nullptr) << "every character plays the movie";
        EXPECT_TRUE(movie->IsLoaded());
        EXPECT_TRUE(movie->IsPlaying());
        orvia::CMovieMgr* manager = movie->GetMovieManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetLocalPath(), clip);
        EXPECT_FALSE(manager->GetLoop()) << "the dialog's settings";
        EXPECT_TRUE(manager->GetPlayToEnd());
    }
}

} // namespace properties_window_template_movie_test
