// What a text window sees of its output while a play draws it: the play-run
// and render-busy switches for the whole run, and the frame pass of each
// item drawn: both fields of an interlaced frame are one frame drawn twice
// (record pass 1, then replay pass 2), a progressive frame is drawn once
// (pass 0). Outside a play run nothing is busy and no pass is set. The
// output's re-layout request is raised by a change of its picture and
// lowered by the next frame drawn.

#include "output/FakeFrameTarget.h"
#include "output/playout/PlayoutTestSupport.h"

#include "gl/GLSelect.h"
#include "output/playout/PlayRunScope.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;
using orvia::ISceneOutput;
using orvia::test::kStandard1080i;
using orvia::test::kStandard720p;
using orvia::test::RecordingFrameBuffer;
using orvia::test::WaitUntil;

// What the window asked its output as it was drawn.
struct Seen
{
    bool inPlayRun;
    bool renderBusy;
    int32_t pass;
    bool operator==(const Seen& other) const
    {
        return inPlayRun == other.inPlayRun && renderBusy == other.renderBusy
            && pass == other.pass;
    }
};

// A text window that notes, each time it is drawn, what its output answers:
// what its row replay and its enable read, and the pass its template's rows
// are drawn in.
class PassNotingWindow : public CWindow2D
{
public:
    PassNotingWindow() : CWindow2D(CWindow2D::kText) {}
    void Render(CAnimationState* state, const int32_t* frame, int32_t field) override
    {
        Note();
        CWindow2D::Render(state, frame, field);
    }
    // Its template's rows: the pass they are drawn in (-1 outside a play run).
    bool DrawRows(CLegacy2DElement* element, const CDioTlsData* data, CGL* gl) override
    {
        if (const ISceneOutput* output = GetFrameBuffer()) {
            std::lock_guard lock(m_lock);
            m_rowPasses.push_back(output->IsInPlayRun() ? output->GetFramePass() : -1);
        }
        return CWindow2D::DrawRows(element, data, gl);
    }
    std::vector<Seen> Calls()
    {
        std::lock_guard lock(m_lock);
        return m_seen;
    }
    std::vector<int32_t> RowPasses()
    {
        std::lock_guard lock(m_lock);
        return m_rowPasses;
    }
private:
    void Note()
    {
        const ISceneOutput* output = GetFrameBuffer();
        if (!output)
            return;
        std::lock_guard lock(m_lock);
        m_seen.push_back({output->IsInPlayRun(), output->IsRenderBusy(), output->GetFramePass()});
    }

    std::mutex m_lock;  // guards m_seen and m_rowPasses
    std::vector<Seen> m_seen;
    std::vector<int32_t> m_rowPasses;
};

// The simulated output (fast) whose messages last `frames` frames, drawing
// each item through the frame buffer's own item drawing.
class PassOutput : public orvia::CSimulatedFrameBuffer
{
public:
    PassOutput(uint32_t standard, orvia::FrameRate rate, int32_t frames)
        : CSimulatedFrameBuffer(nullptr, standard, rate, true), m_frames(frames)
    {
    }
    ~PassOutput() override { StopPlayThreads(); }
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        CFrameBuffer::RenderItem(item, frame, field, firstPass);
        return item.GetOutputFrame() >= m_frames - 1;
    }

private:
    const int32_t m_frames;
};

class PlayRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_gl.SetRecording(false);
        // One GL for every slot: the play thread draws in the pbuffer context.
        orvia::RegisterGLObjects(&m_gl, &m_gl, &m_gl, &m_gl, &m_gl);
    }
    void TearDown() override { orvia::RegisterGLObjects(nullptr, nullptr, nullptr, nullptr, nullptr); }

    // Plays one message holding a noting window on `output`; what the window saw.
    std::vector<Seen> PlayWindow(PassOutput& output, int32_t frames)
    {
        CPlayItem* item = orvia::test::NewAnimatedPlayItem();
        CSceneGraph* scene = item->GetScene();
        scene->SetDefaultFrameBuffer(&output);
        auto* window = new PassNotingWindow();
        window->SetWindowRect({0, 0, 320, 200});
        // A template field: the rows the record pass fetches and the replay
        // pass draws again.
        tagTemplate0 field;
        field.placement = {10, 10, 310, 100};
        field.number = 1;
        field.name = QStringLiteral("Name");
        field.text = QStringLiteral("AB");
        EXPECT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&field), nullptr);
        window->LegacyWindow().DisplayData().Layout();
        auto* node = new CNode(window, scene, true);
        EXPECT_GE(scene->AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->FindTransformation(QStringLiteral("Default"))
                        ->Resize(static_cast<float>(frames - 1), false, true));
        EXPECT_GE(output.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
        EXPECT_TRUE(output.GetOutputSceneManager()->StartOutput());
        EXPECT_TRUE(output.GetOutputSceneManager()->FinishPlay(60000));
        std::vector<Seen> seen = window->Calls();
        m_rowPasses = window->RowPasses();
        scene->SetDefaultFrameBuffer(nullptr);
        return seen;
    }

    orvia::test::RecordingGL m_gl;
    std::vector<int32_t> m_rowPasses;  // the template rows' passes of the last PlayWindow
};

TEST_F(PlayRunTest, AnInterlacedFrameIsRecordedThenReplayedAProgressiveOneDrawnOnce)
{
    constexpr int32_t kFrames = 4;
    const Seen record{true, true, 1};
    const Seen replay{true, true, 2};
    const Seen whole{true, true, 0};
    const struct
    {
        const char* name;
        uint32_t standard;
        orvia::FrameRate rate;
        std::vector<Seen> eachFrame;
    } cases[] = {
        {"1080i", kStandard1080i, {30000, 1001}, {record, replay}},
        {"720p", kStandard720p, {60000, 1001}, {whole}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PassOutput output(c.standard, c.rate, kFrames);
        const std::vector<Seen> seen = PlayWindow(output, kFrames);
        // The window drawn in the play, frame after frame.
        std::vector<Seen> played;
        for (const Seen& s : seen) {
            if (s.inPlayRun)
                played.push_back(s);
        }
        ASSERT_EQ(played.size(), c.eachFrame.size() * kFrames);
        for (size_t i = 0; i < played.size(); ++i)
            EXPECT_TRUE(played[i] == c.eachFrame[i % c.eachFrame.size()]) << "call " << i;
        // The rows are drawn in the same passes: fetched in the record
        // pass, replayed in the replay pass.
        std::vector<int32_t> rowPasses;
        for (size_t i = 0; i < played.size(); ++i)
            rowPasses.push_back(played[i].pass);
        EXPECT_EQ(m_rowPasses, rowPasses);
        EXPECT_FALSE(output.IsInPlayRun());
        EXPECT_FALSE(output.IsRenderBusy());
        EXPECT_EQ(output.GetFramePass(), 0);
    }
}

// The software play of the canvas message on the buffer's own play thread.
class SoftwarePlayRunOutput : public RecordingFrameBuffer
{
public:
    SoftwarePlayRunOutput()
    {
        GetCanvasSceneManager()->AddScene(orvia::test::NewItem(), 0x200, true);
    }
    ~SoftwarePlayRunOutput() override { StopPlayThreads(); }
    uint32_t GetPlayCaps() const override { return 0; }
    int32_t ReplacedFrame(int32_t frame, bool, const std::vector<CPlayItem*>*)
    {
        if (!IsInPlayRun() || !IsRenderBusy())
            outsideRun.fetch_add(1);
        return frame + 1 >= 3 ? kOutputFrameEnded : 0;
    }
    orvia::test::ReplacedFrameTarget m_frameTarget{*this, [this](const orvia::OutputFrameStep& step) {
        return ReplacedFrame(step.frame, step.progressive, step.items);
    }};
    bool ConfirmPlayStart() override { return true; }
    std::atomic<int32_t> outsideRun{0};
};

TEST_F(PlayRunTest, TheSoftwarePlayOfTheCanvasMessageIsOnePlayRun)
{
    SoftwarePlayRunOutput output;
    EXPECT_FALSE(output.IsRenderBusy());
    ASSERT_TRUE(output.Play(false, -1));
    ASSERT_TRUE(WaitUntil([&] { return !output.IsPlaying() && !output.IsOutputThreadBusy(); }));
    EXPECT_EQ(output.outsideRun.load(), 0);
    EXPECT_FALSE(output.IsInPlayRun());
    EXPECT_FALSE(output.IsRenderBusy());
}

TEST_F(PlayRunTest, PlayRunsNestAndAReleasedRunStaysOpen)
{
    RecordingFrameBuffer output;
    {
        const orvia::CPlayRunScope outer(output);
        {
            const orvia::CPlayRunScope inner(output);
            EXPECT_TRUE(output.IsInPlayRun());
        }
        EXPECT_TRUE(output.IsInPlayRun()) << "the outer run still holds";
    }
    EXPECT_FALSE(output.IsInPlayRun());
    output.EndPlayRun();  // no run: nothing below none
    {
        orvia::CPlayRunScope handedOn(output);
        handedOn.Release();
    }
    EXPECT_TRUE(output.IsInPlayRun());
    output.EndPlayRun();
    EXPECT_FALSE(output.IsInPlayRun());
}

TEST_F(PlayRunTest, APictureChangeAsksForANewLayoutUntilTheNextFrameIsDrawn)
{
    PassOutput output(kStandard1080i, {30000, 1001}, 2);
    EXPECT_TRUE(output.IsRelayoutRequested()) << "the output's first picture";
    output.ConsumeRelayoutRequest();
    CS picture;
    output.GetCS(&picture);
    output.SetResolution(picture);
    EXPECT_FALSE(output.IsRelayoutRequested()) << "the same picture again changes nothing";
    output.SetResolution(CS(1280, 720, 1, 1, 0, 0, 59.94f));
    ASSERT_TRUE(output.IsRelayoutRequested());
    // A play's first frame lowers it.
    PlayWindow(output, 2);
    EXPECT_FALSE(output.IsRelayoutRequested());
}

} // namespace
