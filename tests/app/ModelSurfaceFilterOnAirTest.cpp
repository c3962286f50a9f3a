// A 3D model whose surface texture the operator set to draw with the
// nearest texel, unblended (the surface page's filters and texture mode),
// stored in a message and read by the remote read key in the running
// program (its windows on Qt's offscreen platform): on air the model shows
// its two-texel picture as two flat colours, with no blend between them.

#include "AirStills.h"
#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "gl/TexFilter.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/VLCmdProcess.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace model_surface_filter_on_air_test {

using orvia::test::FeedRemoteCommand;
using orvia::test::NotedReplies;
using orvia::test::PublishedStillAfter;

// A quad a quarter of a scene unit wide: some 270 pixels of FB1 for a
// picture two texels wide.
constexpr double kFilterModelScale = 0.25;
constexpr int32_t kFilterEnvironmentProperty = 9;
constexpr int32_t kFilterReplaceMode = 4;
constexpr int32_t kFilterSurface = 1;

struct TexelCounts
{
    int red = 0;
    int blue = 0;
    int blended = 0;  // red and blue mixed: a texel blend
};

TexelCounts CountTexels(const orvia::Image& image)
{
    constexpr uint32_t kStrong = 200, kWeak = 40, kMixLow = 50, kMixHigh = 205;
    TexelCounts counts;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.PixelRGBA(x, y);
            const uint32_t r = (p >> 24) & 0xFFu, g = (p >> 16) & 0xFFu, b = (p >> 8) & 0xFFu;
            if (g > kWeak)
                continue;
            if (r > kStrong && b < kWeak)
                ++counts.red;
            else if (b > kStrong && r < kWeak)
                ++counts.blue;
            else if (r > kMixLow && r < kMixHigh && b > kMixLow && b < kMixHigh)
                ++counts.blended;
        }
    }
    return counts;
}

TEST(ModelSurfaceFilterOnAir, AModelsSurfaceSetToTheNearestTexelDrawsSoOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir folders;
    const QString messages = QString::fromStdString(folders.path()) + QStringLiteral("/messages");
    ASSERT_TRUE(QDir().mkpath(messages));
    orvia::ServiceOrDefault<CRegistryStore>().SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), messages);
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(QString::fromStdString(folders.file("halves.png"))));
    std::ofstream(folders.file("card.mtl")) << "newmtl halves\nKd 1 1 1\nmap_Kd halves.png\n";
    std::ofstream(folders.file("card.obj")) << "mtllib card.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                               "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl halves\nf 1/1 2/2 3/3 4/4\n";

    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);

    // The message: the card, its surface set to the nearest texel both ways
    // and to replace the surface's colour by the texture's.
    CSceneGraph* canvas = document->GetCurrentScene();
    ASSERT_NE(canvas, nullptr);
    std::unique_ptr<C3DObjectPrimitive> loaded =
        orvia::LoadModelFile(QString::fromStdString(folders.file("card.obj")), false, false);
    ASSERT_TRUE(loaded);
    C3DObjectPrimitive* model = loaded.get();
    auto* node = new CNode(loaded.release(), canvas, true);
    node->SetName(QStringLiteral("Card"));
    ASSERT_GE(canvas->AddLink(node, nullptr, -1, true), 0);
    for (const int32_t scale : {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale})
        node->SetKeyFrame(scale, node->GetStartFrame(), kFilterModelScale, -1, 0, nullptr, true);
    ASSERT_TRUE(model->SetSurfaceInt(kFilterEnvironmentProperty, kFilterSurface, 0, kFilterReplaceMode));
    CTexFilter filter;
    filter.SetFilter(GL_NEAREST, 0);
    filter.SetMagFilter(GL_NEAREST, 0);
    // As the surface page stores it.
    model->SetIntProperty(static_cast<int32_t>(filter.GetPacked()), true, 0);
    ASSERT_TRUE(document->SaveMessage(messages + QStringLiteral("/00000044.orv")));
    node->SetName(QStringLiteral("Made here"));

    orvia::CSharedFrameReader reader;
    std::vector<uint8_t> before;
    int32_t last = -1;
    if (reader.Open(1))
        while (reader.ReadNext(&before, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    NotedReplies replies;
    FeedRemoteCommand(*processor, replies, "Y\\44\xF8\\\\\r");
    EXPECT_EQ(replies.Take(), "*\r\n");

    orvia::test::TempDir stills;
    const std::optional<orvia::Image> shown = PublishedStillAfter(reader, last, stills.file("fb1_"));
    ASSERT_TRUE(shown);
    const TexelCounts counts = CountTexels(*shown);
    EXPECT_GT(counts.red, 10000) << "the red texel's half";
    EXPECT_GT(counts.blue, 10000) << "the blue texel's half";
    EXPECT_LT(counts.blended, counts.red / 50) << "no blend between the texels";

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace model_surface_filter_on_air_test
