// The sample crawl (sample message 2, read from its file through the canvas
// document: its camera and lights with it) played on the virtual output at
// its own 1920 x 1080, once with its frames composed in the shared frames in
// memory and once read back: every frame the display shows is the same, byte
// for byte, and the composed play composed most of its frames.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/CS.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputChannel.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/playout/PlayRunScope.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/TempDir.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orvia::test::composed_crawl {
namespace {

constexpr int32_t kCrawlWidth = 1920;
constexpr int32_t kCrawlHeight = 1080;
constexpr int32_t kCrawlFrames = 60;

// Each shown frame's pixels summed up (FNV-1a over every byte, with its
// lit pixels counted): a 1080 play's frames are too many to keep.
class FrameDigests : public IOutputFrameSink
{
public:
    struct Digest
    {
        uint64_t hash = 0;
        size_t lit = 0;
        bool operator==(const Digest& other) const { return hash == other.hash && lit == other.lit; }
    };

    bool WriteFrame(const OutputFrame& frame) override
    {
        const size_t bytes = static_cast<size_t>(frame.stride) * static_cast<size_t>(frame.height);
        Digest digest{14695981039346656037ull, 0};
        for (size_t i = 0; i < bytes; ++i) {
            digest.hash = (digest.hash ^ frame.pixels[i]) * 1099511628211ull;
            digest.lit += i % 4 == 3 && frame.pixels[i] != 0 ? 1 : 0;
        }
        std::lock_guard lock(m_lock);
        m_digests.push_back(digest);
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }
    std::vector<Digest> Take()
    {
        std::lock_guard lock(m_lock);
        return std::move(m_digests);
    }

private:
    std::mutex m_lock; // guards m_digests
    std::vector<Digest> m_digests;
};

struct CrawlRun
{
    std::vector<FrameDigests::Digest> frames;
    int64_t composed = 0;
    bool started = false;
};

class ComposedSampleCrawl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        PrepareSampleCrawlOutput();
    }

    // Plays the sample crawl read from its file for kCrawlFrames frames.
    static CrawlRun Play(bool compose)
    {
        CrawlRun run;
        QuietFrameEvents events;
        ScopedService<IOutputPluginEvents> eventService{&events};
        COutputTextWindowHost host;
        ScopedService<ITextWindowHost> hostService{&host};
        CDocumentStreamSections sections;
        ScopedService<ISceneStreamSections> sectionsService{&sections};
        CFrameBufferVirtual output(nullptr, 0);
        output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + 3);
        output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
        output.SetComposeInMemory(compose);
        const CS standard(kCrawlWidth, kCrawlHeight, 1, 1, 0, 0, 29.97f);
        output.SetResolution(standard);
        CFrameBufferTextView view(standard, kCrawlWidth, kCrawlHeight, CViewAngle(0, 0, kCrawlWidth, kCrawlHeight), true);
        view.SetDocumentView(false);
        host.AddOutput(output, view);
        FrameDigests shown;
        output.AddFrameSink(&shown);
        CPlayItem item(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item.GetScene();
        scene.SetDefaultFrameBuffer(&output);
        TempDir folder;
        const std::string path = folder.file("00000002.orv");
        std::filesystem::copy_file(testDataDir() + "/../../samples/messages/00000002.orv", path);
        {
            CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&scene, &output));
            EXPECT_TRUE(document.OpenMessage(QString::fromStdString(path), &scene));
        }
        std::vector<CPlayItem*> items{&item};
        // On a thread of its own, as the output's play thread draws.
        std::thread play([&] {
            CFrameBuffer& buffer = output;
            buffer.SetRunning(true);
            buffer.SetPlaying(true);
            if (!buffer.PrepareOutputBuffers(1))
                return;
            buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
            run.started = true;
            {
                // In a play run, as the play loop draws.
                const CPlayRunScope playRun(buffer);
                for (int32_t frame = 0; frame < kCrawlFrames; ++frame)
                    buffer.OutputChannel().RunFrame({frame, false, &items});
            }
            buffer.FinishOutput(kCrawlFrames, 5);
            buffer.SetPlaying(false);
            buffer.SetRunning(false);
        });
        play.join();
        run.composed = output.GetComposedFrameCount();
        output.RemoveFrameSink(&shown);
        run.frames = shown.Take();
        scene.Clear(CSceneGraph::kClearAll);
        scene.SetDefaultFrameBuffer(nullptr);
        host.RemoveOutput(output);
        return run;
    }
};

TEST_F(ComposedSampleCrawl, ComposedFramesEqualReadBackFramesByteForByte)
{
    const CrawlRun readBack = Play(false);
    const CrawlRun composed = Play(true);
    ASSERT_TRUE(readBack.started && composed.started) << "the output did not start";
    ASSERT_EQ(readBack.frames.size(), static_cast<size_t>(kCrawlFrames));
    ASSERT_EQ(composed.frames.size(), readBack.frames.size());
    EXPECT_EQ(readBack.composed, 0);
    // All but the play's first frames (the shared frames hold frames not
    // known yet) and those that draw a new strip.
    EXPECT_GE(composed.composed, kCrawlFrames / 2);
    size_t moving = 0;
    for (size_t i = 0; i < readBack.frames.size(); ++i) {
        EXPECT_EQ(composed.frames[i], readBack.frames[i]) << "frame " << i;
        moving += i > 0 && !(readBack.frames[i] == readBack.frames[i - 1]) ? 1 : 0;
    }
    EXPECT_GT(readBack.frames.back().lit, 1000u) << "the crawl is on air";
    EXPECT_GE(moving, static_cast<size_t>(kCrawlFrames / 2)) << "the crawl moves";
}

} // namespace
} // namespace orvia::test::composed_crawl
