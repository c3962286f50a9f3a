// A message with a word-wrapped 3D template, written on a machine whose
// media lived elsewhere, read by the remote read key in the running program
// (its windows on Qt's offscreen platform) and taken to air: the
// characters' image and movie textures are found in this machine's media
// folders, and a new text sent to the template on air by the remote update
// wraps in its frame and keeps its paragraph end.

#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "templates3d/template/TemplateEditor.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace template_message_read_test {

using orvia::test::FeedRemoteCommand;
using orvia::test::NotedReplies;

// The message as the other machine left it: a word-wrapped template "Headline"
// of `text` in a frame a third as wide as its widest line, the face of every
// character textured by the image `image` and its sides by the movie `movie`;
// the number of characters textured.
int32_t MakeMovedMessage(CSceneGraph& scene, const QString& text, const QString& image, const QString& movie)
{
    auto* headline = new C3DTemplate;
    auto* node = new CNode(headline, &scene, true);
    node->SetName(QStringLiteral("Headline"));
    constexpr int32_t kOldMessageFrames = 60;
    EXPECT_TRUE(node->SetEndFrame(kOldMessageFrames, false, false));
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, -3.0, 0, 0, nullptr, false));
    if (scene.AddLink(node, nullptr, -1, true) < 0)
        return 0;
    orvia::LogFontA face{};
    face.lfHeight = -40;
    face.lfWeight = 400;
    std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
    headline->SetDefaultFont(face);
    headline->ReplaceText(text);
    const std::array<float, 6> box = headline->GetExtents();
    const double width = (box[1] - box[0]) / 3.0;
    headline->Editor().SetBox(0.0, width, 1.0, 1.0 - 4.0 * width);
    headline->SetWordWrap(true);
    int32_t textured = 0;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
        if (!character || character->IsBlankGlyph())
            continue;
        orvia::SurfaceLayer* faceLayer = character->Surfaces().Surface(0);
        faceLayer->textureType = orvia::SurfaceLayer::kImageFile;
        faceLayer->fileName = image;
        orvia::SurfaceLayer* sides = character->Surfaces().Surface(1);
        sides->textureType = orvia::SurfaceLayer::kMovieFile;
        sides->fileName = movie;
        ++textured;
    }
    return textured;
}

QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

TEST(TemplateMessageRead,
     AMessageReadOverTheRemoteFindsItsMovedTexturesAndItsTemplateWrapsANewTextKeepingItsParagraphEnd)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir folders;
    const QString root = QString::fromStdString(folders.path());
    const QString messages = root + QStringLiteral("/messages");
    const QString images = root + QStringLiteral("/images");
    const QString movies = root + QStringLiteral("/movies");
    for (const QString& folder : {messages, images, movies})
        ASSERT_TRUE(QDir().mkpath(folder));
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/images/orvia-badge.png",
                               (images + QStringLiteral("/gold.png")).toStdString());
    orvia::test::writeFile((movies + QStringLiteral("/waves.mov")).toStdString(), "not decoded here");

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), messages);
    store.SetString(QStringLiteral("Preference"), QStringLiteral("IMAGES"), images);
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MOVIES"), movies);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);

    // Made on the other machine, its media under C:\Media; what stays on
    // the canvas is renamed, so that the template found is the one read.
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(MakeMovedMessage(*canvas, QStringLiteral("AB CD\rEF"), QStringLiteral("C:\\Media\\Images\\gold.png"),
                               QStringLiteral("C:\\Media\\Movies\\waves.mov")),
              6);
    ASSERT_TRUE(document->SaveMessage(messages + QStringLiteral("/00000042.orv")));
    canvas->FindNodeW(QStringLiteral("Headline"), nullptr)->SetName(QStringLiteral("Made here"));

    NotedReplies replies;
    FeedRemoteCommand(*processor, replies, "Y\\42\xF8\\\\\r");
    EXPECT_EQ(replies.Take(), "*\r\n");
    // The read takes the message to air in FB1.
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    orvia::CPlayItem* onAir = fb1->GetOutputSceneManager()->GetActiveItem();
    ASSERT_NE(onAir, nullptr);
    CSceneGraph* scene = onAir->GetScene();
    ASSERT_NE(scene, nullptr);
    CNode* node = scene->FindNodeW(QStringLiteral("Headline"), nullptr);
    ASSERT_NE(node, nullptr);
    auto* headline = dynamic_cast<C3DTemplate*>(node->GetPrimitive());
    ASSERT_NE(headline, nullptr);

    // Every character's face and sides from this machine's media folders.
    int32_t characters = 0;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
        if (!character || character->IsBlankGlyph())
            continue;
        ++characters;
        SCOPED_TRACE(characters);
        EXPECT_EQ(Canonical(character->Surfaces().Surface(0)->fileName),
                  Canonical(images + QStringLiteral("/gold.png")));
        EXPECT_EQ(Canonical(character->Surfaces().Surface(1)->fileName),
                  Canonical(movies + QStringLiteral("/waves.mov")));
    }
    EXPECT_EQ(characters, 6) << "A, B, C, D, E and F";

    // A new text for the template on air by the remote update: laid out
    // again in its frame, it wraps, and its paragraph end stays.
    const std::string update = "U\\@\\1T\\{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs80 AB CD\\par EF GH}\\\\\r";
    FeedRemoteCommand(*processor, replies, update);
    EXPECT_EQ(replies.Take(), "*\r\n");
    ASSERT_NE(headline->GetPara(), nullptr);
    const QString laidOut = headline->GetPara()->GetText();
    EXPECT_GT(laidOut.count(QChar(CRichTextChar::kSoftLineBreak)), 0) << "wrapped";
    EXPECT_EQ(QString(laidOut).remove(QChar(CRichTextChar::kSoftLineBreak)), QStringLiteral("AB CD\rEF GH"));

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace template_message_read_test
