// A movie named for a 3D template's face from outside the surface page (a
// bus client's ApplyTexture on the template's node): each of its characters
// plays the movie, as when it is chosen on the "Surface" tab; naming the
// same movie again keeps the movies the characters play.

#include "app/OrviaApp.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "media/movie/MovieMgr.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/media/MovieClips.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/ports/CharacterMoviePlayback.h"
#include "templates3d/template/Template3D.h"
#include "views/MfcglView.h"
#include "AutomationBusClient.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace template_movie_bus_test {

using orvia::test::CreateServerObject;
using orvia::test::Invoke;
using orvia::test::Value;

constexpr uint kTemplateMovieBusMethod = 1;
constexpr uint kTemplateMovieBusGet = 2;
constexpr int kTemplateMovieBusFace = 1;

QString TemplateMovieBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

class TemplateMovieBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(TemplateMovieBus, AMovieAppliedByAClientPlaysOnEachCharacter)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    {
        CTimelineDoc* document = App().GetTimelineDoc();
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        LOGFONTA face{};
        face.lfHeight = -200;
        face.lfWeight = 400;
        std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
        auto* target = new C3DTemplate;
        auto* node = new CNode(target, scene, true);
        node->SetName(QStringLiteral("Headline"));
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
        // The whole text, as the template's surfaces are set for it.
        target->SetSelection(0, -1);
        document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);

        QDBusConnection client = Connect(QStringLiteral("template-movie-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = TemplateMovieBusPath(Invoke(client, root, "ActiveCanvas", kTemplateMovieBusGet, {}));
        const QString sceneObject = TemplateMovieBusPath(Invoke(client, canvas, "Scene", kTemplateMovieBusGet, {}));
        // The scene's element of that name is the template's node.
        const QString nodeObject = TemplateMovieBusPath(
            Invoke(client, sceneObject, "Element", kTemplateMovieBusMethod, {QStringLiteral("Headline")}));

        const QString clip = QString::fromStdString(orvia::test::MovieClipPath(orvia::test::MovieClip::PngRgba));
        const QDBusMessage applied = Invoke(client, nodeObject, "ApplyTexture", kTemplateMovieBusMethod,
                                            {kTemplateMovieBusFace, 0, clip});
        ASSERT_EQ(applied.type(), QDBusMessage::ReplyMessage) << applied.errorMessage().toStdString();
        std::vector<orvia::ICharacterMovie*> playing;
        for (CCharacterPrimitive* character : target->GetTextCharacters()) {
            orvia::ICharacterMovie* movie = character->GetMovie();
            ASSERT_NE(movie, nullptr) << "the character plays the movie it was given";
            EXPECT_TRUE(movie->IsLoaded());
            EXPECT_TRUE(movie->IsPlaying());
            ASSERT_NE(movie->GetMovieManager(), nullptr);
            EXPECT_EQ(movie->GetMovieManager()->GetLocalPath(), clip);
            playing.push_back(movie);
        }

        // The same movie again: the characters go on with the movies they play.
        ASSERT_EQ(Invoke(client, nodeObject, "ApplyTexture", kTemplateMovieBusMethod, {kTemplateMovieBusFace, 0, clip})
                      .type(),
                  QDBusMessage::ReplyMessage);
        std::vector<orvia::ICharacterMovie*> again;
        for (CCharacterPrimitive* character : target->GetTextCharacters())
            again.push_back(character->GetMovie());
        EXPECT_EQ(again, playing);
    }
    EXPECT_EQ(EndProgram(), 0);
    CCharacterPrimitive::ClearDefaultFontData();
}

} // namespace template_movie_bus_test
