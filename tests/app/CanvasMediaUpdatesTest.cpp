// The canvas view's media updates and its checks after a read, on the
// program with its windows (Qt's offscreen platform): the main frame hands
// a movie, bitmap or texture update by object name on to the active canvas
// view, which answers the remote codes; a message read with a movie that
// did not load says so, and two windows that miss one face give one status
// line and a summary that counts one face. The view's posted messages
// carry what they name safely: a transition's scene by its handle, an
// embedded primitive owned by the message.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "media/movie/MoviePrimitive.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "views/CanvasViewMessages.h"
#include "views/MfcglView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace canvas_media_updates_test {

using namespace orvia;

// An object with four textures: surface 2 "Diffuse", surface 2 "Bump",
// surface 1 "Diffuse", surface 2 "Diffuse" (handles 1 to 4). It notes the
// handles that took an image.
class TexturedObject : public CPrimitive
{
public:
    void* GetNextTexture(void* after, int32_t* surface, int32_t, QString* name) override
    {
        static const struct
        {
            int32_t surface;
            const char* name;
        } kTextures[] = {{2, "Diffuse"}, {2, "Bump"}, {1, "Diffuse"}, {2, "Diffuse"}};
        const auto next = after ? reinterpret_cast<uintptr_t>(after) : 0;
        if (next >= std::size(kTextures))
            return nullptr;
        *surface = kTextures[next].surface;
        *name = QString::fromLatin1(kTextures[next].name);
        return reinterpret_cast<void*>(next + 1);
    }
    bool SetTextureImage(void* texture, int32_t, const QString&) override
    {
        taken.push_back(static_cast<int32_t>(reinterpret_cast<uintptr_t>(texture)));
        return true;
    }
    std::vector<int32_t> taken;
};

// A primitive that says when it is deleted.
class NotedPrimitive : public CPrimitive
{
public:
    explicit NotedPrimitive(bool* deleted) : m_deleted(deleted) {}
    ~NotedPrimitive() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

intptr_t SendToView(CMfcglView& view, uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> payload)
{
    intptr_t result = -2;
    EXPECT_TRUE(SendMessage(view.GetMessageReceiver(), message, wParam, 0, std::move(payload), 5000, &result));
    return result;
}

intptr_t SendToFrame(CMainFrame& frame, uint32_t message, const QString& target, const QString& file)
{
    intptr_t result = -2;
    EXPECT_TRUE(SendMessage(frame.Receiver(), message, 0, 0,
                            MakePayload<views::MediaUpdateRequest>(views::MediaUpdateRequest{target, file}), 5000,
                            &result));
    return result;
}

CWindow2D* AddWindowWithFace(CSceneGraph& scene, const char* name, const char* face)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    window->SetSize(320, 60);
    window->SetWindowRect({0, 0, 320, 60});
    window->LegacyWindow().Resize({0, 0, 320, 60});
    LOGFONTA font = window->LegacyWindow().DefaultFont();
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    window->LegacyWindow().SetFontEffectData(font, window->LegacyWindow().DefaultEffects());
    window->LegacyWindow().DLObject().AddWideText(QString::fromLatin1(name));
    auto* node = new CNode(window, &scene, true);
    node->SetName(QString::fromLatin1(name));
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    return window;
}

TEST(CanvasMediaUpdates, TheCanvasViewTakesMediaByNameAndChecksWhatAReadNames)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CTimelineDoc* document = app.GetTimelineDoc();
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(frame, nullptr);
    CMfcglView* view = GetActiveMfcglView();
    ASSERT_NE(view, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    PromptCollector prompts(PromptCollector::Scope::Process);

    // Textures by target: every texture of surface 2, the third on surface 2
    // (none: the third is on surface 1), the first "Diffuse" of surface 2.
    auto* textured = new TexturedObject;
    auto* logo = new CNode(textured, scene, true);
    logo->SetName(QStringLiteral("Logo"));
    ASSERT_GE(scene->AddLink(logo, nullptr, -1, true), 0);
    const QString images = frame->GetAssetDirectory(QStringLiteral("IMAGES"));
    QDir().mkpath(images);
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(QDir(images).filePath(QStringLiteral("wood.png"))));
    const struct
    {
        const char* target;
        intptr_t code;
        std::vector<int32_t> taken;
    } targets[] = {
        {"Logo:All:2", 0, {1, 2, 4}},
        {"Logo:4:2", 0, {4}},
        {"Logo:3:2", vexlan::kBadFieldNumber, {}},
        {"Logo:Diffuse:2", 0, {1}},
        {"Logo:Diffuse:", vexlan::kBadFieldNumber, {}},
        {"Nobody:All:2", vexlan::kBadFieldNumber, {}},
    };
    for (const auto& c : targets) {
        SCOPED_TRACE(c.target);
        textured->taken.clear();
        EXPECT_EQ(SendToFrame(*frame, msg::UWM_UPDATE_TEXTURE, QString::fromLatin1(c.target),
                              QStringLiteral("wood.png")),
                  c.code);
        EXPECT_EQ(textured->taken, c.taken);
    }
    EXPECT_EQ(SendToFrame(*frame, msg::UWM_UPDATE_TEXTURE, QStringLiteral("Logo:All:2"), QStringLiteral("gone.png")),
              vexlan::kBitmapNotFound);

    // A bitmap: the image takes it; on the output it is refused.
    auto* image = new C2DObjectPrimitive;
    auto* picture = new CNode(image, scene, true);
    picture->SetName(QStringLiteral("Picture"));
    ASSERT_GE(scene->AddLink(picture, nullptr, -1, true), 0);
    EXPECT_EQ(SendToFrame(*frame, msg::UWM_UPDATE_BITMAP, QStringLiteral("Picture"), QStringLiteral("[wood.png]")), 0);
    EXPECT_TRUE(image->GetPathAndFile().endsWith(QStringLiteral("wood.png")));
    EXPECT_EQ(SendToFrame(*frame, msg::UWM_UPDATE_BITMAP, QStringLiteral("Logo"), QStringLiteral("wood.png")),
              vexlan::kBadFieldNumber);
    orvia::CFrameBuffer* buffer = view->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    buffer->SetPlaying(true);
    EXPECT_EQ(SendToFrame(*frame, msg::UWM_UPDATE_BITMAP, QStringLiteral("Picture"), QStringLiteral("wood.png")),
              vexlan::kAnimating);
    buffer->SetPlaying(false);

    // A movie: "[-]" hides it; a file that is not there is refused and said.
    auto* movie = new CMoviePrimitive;
    auto* clip = new CNode(movie, scene, true);
    clip->SetName(QStringLiteral("Clip"));
    ASSERT_GE(scene->AddLink(clip, nullptr, -1, true), 0);
    movie->SetVisibleFlag(true);
    EXPECT_EQ(SendToFrame(*frame, msg::UWM_UPDATE_MOVIE_BY_NAME, QStringLiteral("Clip"), QStringLiteral("[-]")), 0);
    EXPECT_FALSE(movie->GetVisibleFlag());
    // A movie update by the name of an object that is no movie: 16852.
    EXPECT_EQ(SendToFrame(*frame, msg::UWM_UPDATE_MOVIE_BY_NAME, QStringLiteral("Picture"), QStringLiteral("[-]")),
              vexlan::kBadFieldNumber);
    EXPECT_EQ(view->OnMediaUpdate(msg::UWM_UPDATE_MOVIE_BY_NAME, QStringLiteral("Picture"), QStringLiteral("[-]")),
              16852);
    prompts.Clear();
    EXPECT_EQ(view->UpdateMovie(movie, QStringLiteral("missing.mov")), vexlan::kBitmapNotFound);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Update on Movie \"Clip\" Failed; File \"missing.mov\" not loaded"));

    // The checks of a read: the movie that did not load, one missing face
    // of two windows.
    AddWindowWithFace(*scene, "First", "No Such Face Orvia");
    AddWindowWithFace(*scene, "Second", "No Such Face Orvia");
    prompts.Clear();
    const size_t statusBefore = log.Count("StatusText", "Font \"No Such Face Orvia\" is not available");
    view->VerifyLoadedScene(*scene);
    EXPECT_EQ(log.Count("StatusText", "Font \"No Such Face Orvia\" is not available"), statusBefore + 1);
    std::vector<QString> texts;
    for (const PromptRecord& record : prompts.Records())
        texts.push_back(record.text);
    const auto has = [&](const QString& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has(QStringLiteral("The following 1 fonts are not available:\n\nNo Such Face Orvia\n\n"
                                   "Font has been defaulted to DejaVu Sans.")));
    const bool loading = document->IsLoadingFlagSet();
    EXPECT_EQ(has(QStringLiteral("Movie file \"%1\" not loaded for \"Clip\"").arg(movie->GetMovieFileName(true))),
              loading);

    // A transition by the scene's handle: activated while the scene lives;
    // an empty name, or a scene gone before the message is served, answers
    // -1 and touches nothing.
    const auto activation = [](CSceneGraph* target, const QString& transition) {
        views::TransitionActivation request;
        request.scene = target;
        request.alive = target->GetLivenessToken();
        request.name = transition;
        return MakePayload<views::TransitionActivation>(std::move(request));
    };
    EXPECT_EQ(SendToView(*view, msg::UWM_ACTIVATE_TRANSITION, 0, activation(scene, QStringLiteral("Default"))), 0);
    EXPECT_EQ(scene->GetActiveTransformName(), QStringLiteral("Default"));
    EXPECT_EQ(SendToView(*view, msg::UWM_ACTIVATE_TRANSITION, 0, activation(scene, QString())), -1);
    {
        auto gone = std::make_unique<CSceneGraph>(false);
        std::unique_ptr<MessagePayload> stale = activation(gone.get(), QStringLiteral("Default"));
        gone.reset();
        EXPECT_EQ(SendToView(*view, msg::UWM_ACTIVATE_TRANSITION, 0, std::move(stale)), -1);
    }
    // An embedded primitive its owner let go of: the message owns it and
    // the view deletes it.
    bool deleted = false;
    views::EmbeddedPrimitive embedded{std::make_shared<NotedPrimitive>(&deleted)};
    EXPECT_EQ(SendToView(*view, msg::UWM_DELETE_PRIMITIVE, 0, MakePayload<views::EmbeddedPrimitive>(std::move(embedded))),
              1);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log.Count("Textures", "Deleting embedded primitive"), 1u);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A read on the program's main window of a message whose movie file is gone
// by the read: the message still reads, and the check after it says (and
// logs) which movie did not load for which object.
TEST(CanvasMediaRead, AReadOfAMessageWithAMissingMovieSaysSo)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CTimelineDoc* document = app.GetTimelineDoc();
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(app.GetMainWindow(), nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    PromptCollector prompts(PromptCollector::Scope::Process);
    {
        test::TempDir movies;
        const QString file = QString::fromStdString(movies.file("ghost.mov"));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(test::testDataDir() + "/ui/movies/short.mov"), file));
        auto* movie = new CMoviePrimitive;
        auto* clip = new CNode(movie, scene, true);
        clip->SetName(QStringLiteral("Ghost"));
        ASSERT_GE(scene->AddLink(clip, nullptr, -1, true), 0);
        ASSERT_TRUE(movie->SetMovieFile(file, false, true, false));
        const QString message = document->GetMessageFilePath(77, QStringLiteral(".orv"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(message).absolutePath()));
        ASSERT_TRUE(document->SaveMessage(message));
        prompts.Clear();
        ASSERT_TRUE(QFile::remove(file));
        QString path;
        int32_t number = 77;
        ASSERT_EQ(frame->OpenMessageFile(path, number, CMainFrame::kPlainRead), 1);
        // The movie of the read, with the file name it keeps.
        CSceneGraph* read = document->GetCurrentScene();
        ASSERT_NE(read, nullptr);
        CNode* ghost = read->FindNode("Ghost", nullptr);
        auto* readMovie = ghost ? dynamic_cast<CMoviePrimitive*>(ghost->GetPrimitive()) : nullptr;
        ASSERT_NE(readMovie, nullptr);
        EXPECT_FALSE(readMovie->GetMovieMgr().HasVideo());
        const QString said =
            QStringLiteral("Movie file \"%1\" not loaded for \"Ghost\"").arg(readMovie->GetMovieFileName(true));
        EXPECT_TRUE(said.contains(QStringLiteral("ghost.mov")));
        size_t shown = 0;
        for (const PromptRecord& record : prompts.Records())
            shown += record.text == said ? 1 : 0;
        EXPECT_EQ(shown, 1u) << "the read's check names the movie and its object, once";
        EXPECT_EQ(log.Count("MessageBox", said.toStdString()), 1u);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace canvas_media_updates_test
