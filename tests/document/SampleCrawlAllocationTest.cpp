// Heap allocations on the render path of the sample crawl (sample message 2)
// as it plays on air: its scene read from its file through the canvas
// document (its camera, its global light and its first light with it),
// played on the virtual output with its text-window host, each frame
// rendered the way the play loop asks the back-end for it
// (COutputChannel::RunFrame), with the log on as an operator may
// have it (the scene pass then times itself and names its scene and
// nodes). After a few frames that fill the caches, 300 more frames must
// allocate nothing on the rendering thread (counted as
// support/AllocationCount.h says), and the last of them shows the crawl.

#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "gl/CS.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputChannel.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/AllocationCount.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace orvia::test {
namespace {

constexpr int32_t kSampleCrawlWidth = 1920;
constexpr int32_t kSampleCrawlHeight = 1080;
constexpr int32_t kSampleCrawlWarmUpFrames = 10;
constexpr int32_t kSampleCrawlCountedFrames = 300;

class RenderAllocation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
        PrepareSampleCrawlOutput();
        m_output = std::make_unique<CFrameBufferVirtual>(nullptr, 0);
        m_output->SetNumber(static_cast<int32_t>(getpid() % 1000000) + 2);
        m_output->SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
        const CS standard(kSampleCrawlWidth, kSampleCrawlHeight, 1, 1, 0, 0, 29.97f);
        m_output->SetResolution(standard);
        m_view = std::make_unique<CFrameBufferTextView>(standard, kSampleCrawlWidth, kSampleCrawlHeight,
                                                        CViewAngle(0, 0, kSampleCrawlWidth, kSampleCrawlHeight), true);
        m_view->SetDocumentView(false);
        m_host.AddOutput(*m_output, *m_view);
        m_item = std::make_unique<CPlayItem>(std::make_unique<CSceneGraph>(false));
        m_item->GetScene()->SetDefaultFrameBuffer(m_output.get());
        m_items = {m_item.get()};
    }

    void TearDown() override
    {
        if (!m_output)
            return;
        CFrameBuffer& buffer = *m_output;
        if (m_started) {
            buffer.FinishOutput(m_frame, 5);
            buffer.SetPlaying(false);
            buffer.SetRunning(false);
        }
        m_item->GetScene()->Clear(CSceneGraph::kClearAll);
        m_item->GetScene()->SetDefaultFrameBuffer(nullptr);
        m_host.RemoveOutput(*m_output);
    }

    void RenderFrames(int32_t count)
    {
        CFrameBuffer& buffer = *m_output;
        for (int32_t i = 0; i < count; ++i)
            buffer.OutputChannel().RunFrame({m_frame++, false, &m_items});
    }

    // Pixels with any key in the frame the output published last.
    size_t CoveredPixelsOnAir()
    {
        CFrameBuffer& buffer = *m_output;
        buffer.FinishOutput(m_frame, 5);
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
        m_started = false;
        CSharedFrameReader reader;
        if (!reader.Open(m_output->GetNumber()))
            return 0;
        reader.SkipToNewest();
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        if (reader.ReadNext(&pixels, &frame) != CSharedFrameReader::Result::Frame)
            return 0;
        size_t covered = 0;
        for (size_t i = 3; i < pixels.size(); i += 4)
            covered += pixels[i] != 0 ? 1 : 0;
        return covered;
    }

    QuietFrameEvents m_events;
    ScopedService<IOutputPluginEvents> m_eventService{&m_events};
    COutputTextWindowHost m_host;
    ScopedService<ITextWindowHost> m_hostService{&m_host};
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
    std::unique_ptr<CFrameBufferVirtual> m_output;
    std::unique_ptr<CFrameBufferTextView> m_view;
    std::unique_ptr<CPlayItem> m_item;
    std::vector<CPlayItem*> m_items;
    int32_t m_frame = 0;
    bool m_started = false;
};

TEST_F(RenderAllocation, TheSampleCrawlReadFromItsFileAllocatesNothingPerFrameWithTheLogOn)
{
    TempDir folder;
    const std::string path = folder.file("00000002.orv");
    std::filesystem::copy_file(testDataDir() + "/../../samples/messages/00000002.orv", path);
    CSceneGraph& scene = *m_item->GetScene();
    {
        CTimelineDoc document(std::make_unique<OneSceneFrameBuffers>(&scene, m_output.get()));
        ASSERT_TRUE(document.OpenMessage(QString::fromStdString(path), &scene));
    }
    ASSERT_NE(scene.GetCamera(), nullptr) << "the sample's scene holds its camera";
    ASSERT_GE(scene.GetLightCount(), 1);
    LogCapture log;
    ASSERT_TRUE(CLogger::Instance().IsEnabled());
    // On a thread of its own, as the output's play thread draws.
    int64_t counted = -1;
    std::thread play([&] {
        CFrameBuffer& buffer = *m_output;
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        if (!buffer.PrepareOutputBuffers(1))
            return;
        buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
        m_started = true;
        RenderFrames(kSampleCrawlWarmUpFrames);
        AllocationCount count;
        RenderFrames(kSampleCrawlCountedFrames);
        counted = count.Counted();
    });
    play.join();
    ASSERT_TRUE(m_started) << "the output did not start";
    EXPECT_EQ(counted, 0);
    EXPECT_GE(scene.GetDrawnCount(), 1);
    EXPECT_GT(CoveredPixelsOnAir(), 1000u) << "the crawl is on air";
}

} // namespace
} // namespace orvia::test
