// The virtual output's display thread hands each shown frame to the
// output's consumers: the output itself first (it waits out the period and
// draws the frame into its window), then each attached sink, each frame
// once and in the order of the play; every sink hears the stop once at the
// display run's end.

#include "../OutputTestSupport.h"

#include "gl/DualGL.h"
#include "output/OutputChannel.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>
#include <unistd.h>

namespace {

using orvia::CFrameBufferVirtual;

constexpr int32_t kFrames = 8;

// A sink that notes each frame it takes and how many frames the output's
// window had drawn by then.
class NotingSink : public orvia::IOutputFrameSink
{
public:
    explicit NotingSink(CFrameBufferVirtual& output) : m_output(output) {}
    bool WriteFrame(const orvia::OutputFrame& frame) override
    {
        std::lock_guard lock(m_lock);
        frames.push_back(frame.frame);
        const orvia::CVirtualOutputWnd* window = m_output.GetOutputWindow();
        drawnBefore.push_back(window ? window->GetFramesDrawn() : -1);
        return frame.pixels != nullptr;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }
    void StopConsuming() override
    {
        std::lock_guard lock(m_lock);
        ++stops;
    }

    std::mutex m_lock; // guards what follows (the display thread writes)
    std::vector<int32_t> frames;
    std::vector<int64_t> drawnBefore;
    int32_t stops = 0;

private:
    CFrameBufferVirtual& m_output;
};

TEST(DisplayConsumers, TheWindowDrawsEachFrameBeforeTheSinksTakeItInOrder)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + 7);
    NotingSink first(output);
    NotingSink second(output);
    output.AddFrameSink(&first);
    output.AddFrameSink(&second);

    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    item.GetScene()->SetDefaultFrameBuffer(&output);
    orvia::CFrameBuffer& buffer = output;
    buffer.SetRunning(true);
    buffer.SetPlaying(true);
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    const std::vector<orvia::CPlayItem*> items{&item};
    for (int32_t frame = 0; frame < kFrames; ++frame)
        buffer.OutputChannel().RunFrame({frame, false, &items});
    ASSERT_TRUE(buffer.FinishOutput(kFrames, orvia::CFrameBuffer::kFinishAfterShown));
    buffer.SetPlaying(false);
    buffer.SetRunning(false);
    output.RemoveFrameSink(&first);
    output.RemoveFrameSink(&second);
    item.GetScene()->SetDefaultFrameBuffer(nullptr);

    std::vector<int32_t> played(kFrames);
    for (int32_t frame = 0; frame < kFrames; ++frame)
        played[static_cast<size_t>(frame)] = frame;
    for (NotingSink* sink : {&first, &second}) {
        SCOPED_TRACE(sink == &first ? "first sink" : "second sink");
        std::lock_guard lock(sink->m_lock);
        EXPECT_EQ(sink->frames, played);
        // The window had drawn the frame (and each one before it) when the
        // sink took it.
        ASSERT_EQ(sink->drawnBefore.size(), played.size());
        for (size_t n = 0; n < played.size(); ++n)
            EXPECT_GE(sink->drawnBefore[n], static_cast<int64_t>(n + 1)) << "frame " << n;
        EXPECT_EQ(sink->stops, 1);
    }
}

} // namespace
