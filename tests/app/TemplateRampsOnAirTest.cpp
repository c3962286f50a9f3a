// A message whose 3D template has colour ramps on its characters' faces,
// stored and read by the remote read key in the running program (its
// windows on Qt's offscreen platform): the characters on air show the ramp
// as it was stored, and FB1 publishes both ends of the ramp.

#include "AirStills.h"
#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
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
#include "templates3d/characters/CharacterRampBlock.h"
#include "templates3d/template/Template3D.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace template_ramps_on_air_test {

using orvia::test::FeedRemoteCommand;
using orvia::test::NotedReplies;
using orvia::test::PublishedStillAfter;

constexpr int32_t kOnAirRampAnchors = 33;
constexpr int32_t kOnAirFace = 1;

// A ramp over the four corners: `low` (a COLORREF) along the origin's side,
// `high` along the far one.
CharacterRampBlock OnAirRamp(uint32_t low, uint32_t high)
{
    CharacterRampBlock block;
    for (int corner = 0; corner < kAnchorCount; corner += 3) {
        AnchorInformation& anchor = block.anchors[static_cast<size_t>(corner)];
        anchor.SetColor(corner == 0 || corner == 9 ? low : high);
        anchor.alpha = 255;
        anchor.inUse = 1;
    }
    block.anchorCount = 4;
    return block;
}

// Pixels of the picture whose channel `strong` (24 red, 16 green, 8 blue
// of the RGBA word) stands 60 above each other colour channel.
int OnAirPixelsOf(const orvia::Image& image, int strong)
{
    constexpr int kOnAirLead = 60;
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.PixelRGBA(x, y);
            const int lead = static_cast<int>((p >> strong) & 0xFFu);
            bool match = true;
            for (int shift = 8; shift < 32; shift += 8) {
                if (shift != strong)
                    match &= lead > static_cast<int>((p >> shift) & 0xFFu) + kOnAirLead;
            }
            count += match;
        }
    }
    return count;
}

TEST(TemplateRampsOnAir, AMessageReadOverTheRemoteShowsItsCharactersRampsOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir folders;
    const QString messages = QString::fromStdString(folders.path()) + QStringLiteral("/messages");
    ASSERT_TRUE(QDir().mkpath(messages));
    orvia::ServiceOrDefault<CRegistryStore>().SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), messages);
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

    // The message: a template "Ramped" of large letters whose faces run from
    // blue to green.
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    auto* made = new C3DTemplate;
    auto* madeNode = new CNode(made, canvas, true);
    madeNode->SetName(QStringLiteral("Ramped"));
    ASSERT_TRUE(madeNode->SetEndFrame(60, false, false));
    for (const int32_t scale : {orvia::attr::XScale, orvia::attr::YScale})
        ASSERT_TRUE(madeNode->SetKeyFrame(scale, 0, 4.0, 0, 0, nullptr, false));
    ASSERT_GE(canvas->AddLink(madeNode, nullptr, -1, true), 0);
    orvia::LogFontA face{};
    face.lfHeight = -300;
    face.lfWeight = 700;
    std::strncpy(face.lfFaceName, "DejaVu Sans", sizeof face.lfFaceName - 1);
    made->SetDefaultFont(face);
    made->ReplaceText(QStringLiteral("MW"));
    const CharacterRampBlock ramp = OnAirRamp(0xFF0000, 0x00FF00);
    made->SetSelection(0, 2);
    EFFPAR effects = made->GetEffectRecord();
    std::memcpy(effects.faceRamp, ramp.anchors.data(), sizeof(AnchorRamp));
    effects.faceRampCount = static_cast<int32_t>(ramp.anchorCount);
    effects.faceHasRamp = 1;
    made->ApplyEffectRecord(effects, nullptr);
    made->SetSelection(2, 2);
    ASSERT_TRUE(document->SaveMessage(messages + QStringLiteral("/00000043.orv")));
    madeNode->SetName(QStringLiteral("Made here"));

    orvia::CSharedFrameReader reader;
    std::vector<uint8_t> before;
    int32_t last = -1;
    if (reader.Open(1))
        while (reader.ReadNext(&before, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    NotedReplies replies;
    FeedRemoteCommand(*processor, replies, "Y\\43\xF8\\\\\r");
    EXPECT_EQ(replies.Take(), "*\r\n");
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    orvia::CPlayItem* onAir = fb1->GetOutputSceneManager()->GetActiveItem();
    ASSERT_NE(onAir, nullptr);
    ASSERT_NE(onAir->GetScene(), nullptr);
    CNode* node = onAir->GetScene()->FindNodeW(QStringLiteral("Ramped"), nullptr);
    ASSERT_NE(node, nullptr);

    // Every character read shows the stored ramp, drawn into its texture.
    int32_t characters = 0;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child)) {
        auto* character = dynamic_cast<CCharacterPrimitive*>(child->GetPrimitive());
        if (!character || character->IsBlankGlyph())
            continue;
        ++characters;
        SCOPED_TRACE(characters);
        EXPECT_EQ(character->Surfaces().Surface(0)->textureType, orvia::SurfaceLayer::kRamp);
        EXPECT_TRUE(character->ShowsRamp(kOnAirFace, ramp.anchors, ramp.anchorCount));
        CharacterRampBlock shown;
        uint32_t size = sizeof shown;
        ASSERT_TRUE(character->GetSurfaceBlock(kOnAirRampAnchors, kOnAirFace, 0, &shown, &size));
        EXPECT_EQ(std::memcmp(&shown, &ramp, sizeof ramp), 0) << "byte for byte";
    }
    EXPECT_EQ(characters, 2) << "M and W";

    // FB1's picture holds both ends of the ramp.
    orvia::test::TempDir stills;
    const std::optional<orvia::Image> picture = PublishedStillAfter(reader, last, stills.file("fb1_"));
    ASSERT_TRUE(picture);
    EXPECT_GT(OnAirPixelsOf(*picture, 8), 200) << "blue along one side";
    EXPECT_GT(OnAirPixelsOf(*picture, 16), 200) << "green along the other";

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace template_ramps_on_air_test
