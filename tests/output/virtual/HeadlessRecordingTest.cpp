// A message with a crawl played headless through the virtual output and
// written as a movie and as PNG stills: FFmpeg's own ffprobe reads the movie
// back with the frame count, rate and size of the play; the stills keep the
// key in their alpha channel.

#include "../OutputTestSupport.h"

#include "gl/DualGL.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputChannel.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/MovieWriter.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include "support/output/TextWindowSetup.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using orvia::test::PrepareText;
using orvia::CFrameBufferVirtual;

constexpr int kWidth = 720;
constexpr int kHeight = 486;
constexpr int kFrames = 30;

std::string Probe(const std::string& path)
{
    const std::string command = "/usr/bin/ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=width,height,r_frame_rate,nb_read_frames -of csv=p=0 '" +
                                path + "'";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof(buffer), pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

TEST(HeadlessRecording, AMessageWithACrawlBecomesAMovieAndStills)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    if (!std::filesystem::exists("/usr/bin/ffprobe"))
        GTEST_SKIP() << "ffprobe is not installed (scripts/deps installs it)";
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
    orvia::CFrameBufferTextView view{standard, kWidth, kHeight, orvia::CViewAngle(0, 0, kWidth, kHeight), true};
    view.SetDocumentView(false);
    orvia::COutputTextWindowHost host;
    host.AddOutput(output, view);
    orvia::ScopedService<orvia::ITextWindowHost> hostService{&host};

    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* crawl = new CWindow2D(CWindow2D::kCrawl);
    auto* node = new CNode(crawl, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, 40.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::EffectPct, kFrames, 100.0, 0, 0, nullptr, false));

    orvia::test::TempDir folder;
    orvia::CMovieWriter movie;
    ASSERT_TRUE(movie.Open(folder.file("crawl.mov"), kWidth, kHeight, output.GetFrameRate(), output.GetPixelFormat()))
        << movie.LastError().toStdString();
    orvia::CStillWriter stills(folder.file("still_"), 10);
    output.AddFrameSink(&movie);
    output.AddFrameSink(&stills);

    orvia::CFrameBuffer& buffer = output;
    buffer.SetRunning(true);
    buffer.SetPlaying(true);
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    PrepareText(*crawl, kWidth, 80, QStringLiteral("Crawl across the whole output, frame after frame"));
    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    const std::vector<orvia::CPlayItem*> items{&item};
    for (int32_t frame = 0; frame < kFrames; ++frame)
        buffer.OutputChannel().RunFrame({frame, false, &items});
    ASSERT_TRUE(buffer.FinishOutput(kFrames, 5));
    buffer.SetPlaying(false);
    buffer.SetRunning(false);
    output.RemoveFrameSink(&movie);
    output.RemoveFrameSink(&stills);
    ASSERT_TRUE(movie.Finish()) << movie.LastError().toStdString();
    EXPECT_EQ(movie.GetFrameCount(), kFrames);

    EXPECT_EQ(Probe(folder.file("crawl.mov")), "720,486,30000/1001,30\n");

    EXPECT_EQ(stills.GetWrittenCount(), 3);
    const std::optional<orvia::Image> first = orvia::ReadPng(stills.PathOf(0));
    const std::optional<orvia::Image> last = orvia::ReadPng(stills.PathOf(20));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->width, kWidth);
    EXPECT_EQ(first->PixelRGBA(5, 5) & 0xFF, 0u) << "the key: transparent where nothing is drawn";
    EXPECT_NE(first->pixels, last->pixels) << "the crawl moved";

    node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
    host.RemoveOutput(output);
}

TEST(HeadlessRecording, AMovieThatCannotBeWrittenSaysWhy)
{
    orvia::CMovieWriter movie;
    EXPECT_FALSE(movie.Open("/nonexistent-folder/out.mov", 64, 64, 25.0, 0x80E1));
    EXPECT_FALSE(movie.LastError().isEmpty());
    EXPECT_FALSE(movie.Open("out.unknownextension", 64, 64, 25.0, 0x80E1));
    EXPECT_FALSE(movie.Open("out.mov", 0, 64, 25.0, 0x80E1));
    const uint8_t pixels[16 * 16 * 4] = {};
    EXPECT_FALSE(movie.WriteFrame({pixels, 16, 16, 64, 0x80E1, 0})) << "nothing is open";
}

} // namespace
