// Dynamic crawl and roll text: the view offset moving forward and in
// reverse, stopping at the edge and raising the end event once with loop
// off, wrapping without a jump at the seam with loop on, the percent mode,
// the pause commands, the speed table, and per-field positions that follow
// the ideal linear path.

#include "support/scene/FakeSceneOutput.h"
#include "text/window/TextWindowTestSupport.h"

#include "platform/log/LogLibrary.h"
#include "platform/log/Logger.h"
#include "support/TempDir.h"
#include "render/2DTextVBO.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/2DTextMgr.h"
#include "text/window/BBox2D.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orvia::test::ScopedHost;

constexpr int32_t kEffectPct = 17;

// The texts of the "BBox" lines written while it lives (logging on, into a
// folder of its own).
class BBoxLog
{
public:
    BBoxLog()
    {
        CLogger::ResetForTesting();
        CLogger::SetProgramFolder(m_dir.path());
        orvia::test::writeFile(m_dir.file("ClientConfig.icf"), "[StdLog]\nFolder=" + m_dir.file("logs") + "\n");
        CLogger::Instance().Enable(true);
    }
    ~BBoxLog()
    {
        CLogger::Instance().Enable(false);
        CLogger::ResetForTesting();
    }
    std::vector<std::string> Lines()
    {
        CLogLibrary::Instance().Shutdown();
        std::vector<std::string> lines;
        if (!std::filesystem::exists(m_dir.file("logs")))
            return lines;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.file("logs"))) {
            std::istringstream in(orvia::test::readFile(entry.path().string()));
            // Records: time, level, channel, source, text, separated by TABs.
            for (std::string line; std::getline(in, line);) {
                size_t start = 0;
                int fields = 0;
                std::string channel;
                for (size_t tab; fields < 4 && (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
                    if (++fields == 3)
                        channel = line.substr(start, tab - start);
                }
                if (fields == 4 && channel == "BBox")
                    lines.push_back(line.substr(start));
            }
        }
        return lines;
    }

private:
    orvia::test::TempDir m_dir;
};

// A dynamic window of the kind on a running scene, visible 100 x 50, whose
// text manager holds one run of text `length` long (collapsed to the entry
// edge first, as after a flush).
class CrawlLayout : public ::testing::Test
{
protected:
    CrawlLayout() { m_output.animating = true; }
    C2DTextMgr& Start(int32_t kind, int32_t direction, float length, double rate, bool loop = false)
    {
        m_scene = std::make_unique<CSceneGraph>(false);
        m_window = new CWindow2D(kind);
        m_window->SetDynamic(true);
        m_window->SetCrawlDirection(direction);
        m_window->SetRollDirection(direction);
        m_window->SetProjectionRect({0.0f, 0.0f, 100.0f, 50.0f});
        m_node = new CNode(m_window, m_scene.get(), true);
        EXPECT_GE(m_scene->AddLink(m_node, nullptr, 1, true), 0);
        m_t = m_node->GetActiveTransformation();
        EXPECT_TRUE(m_t->Resize(100.0f, false, true));
        m_t->SetLoop(loop);
        m_scene->SetDefaultFrameBuffer(&m_output);
        m_scene->SetPlayStateWord(0x4u);
        C2DTextMgr& mgr = *m_window->EnsureTextMgr();
        EXPECT_EQ(mgr.GetProjection(), orvia::S_OK);
        EXPECT_TRUE(mgr.IsRunning());
        mgr.Flush(true);
        auto* vbo = new C2DTextVBO(nullptr, 0);
        orvia::TextQuad quad;
        quad.x1 = kind == CWindow2D::kCrawl ? length : 80.0f;
        quad.y1 = kind == CWindow2D::kRoll ? length : 40.0f;
        vbo->SetQuads({quad});
        EXPECT_EQ(mgr.Append(0, vbo, nullptr), orvia::S_OK);
        mgr.SetRate(rate);
        return mgr;
    }
    void TearDown() override
    {
        if (m_scene)
            m_scene->SetDefaultFrameBuffer(nullptr);
    }
    double Along(const C2DTextMgr& mgr) const
    {
        return m_window->GetKind() == CWindow2D::kCrawl ? mgr.GetOffset().x : mgr.GetOffset().y;
    }
    size_t EndEvents() const { return m_window->GetEvents().count(0); }

    ScopedHost m_host{1920};
    orvia::test::FakeSceneOutput m_output;
    std::unique_ptr<CSceneGraph> m_scene;
    CWindow2D* m_window = nullptr;
    CNode* m_node = nullptr;
    CTransformation* m_t = nullptr;
};

struct MotionCase
{
    const char* label;
    int32_t kind;
    int32_t direction;
    float start;   // the offset once the text is placed
    float step;    // signed motion per frame
    float stop;    // where the motion holds with loop off
};

TEST_F(CrawlLayout, LoopOffStopsAtTheEdgeAndRaisesTheEndEventOnce)
{
    // Crawl text 400 long, roll text 300 long, at 8 a frame.
    const MotionCase cases[] = {
        {"crawl forward", CWindow2D::kCrawl, 1, -100.0f, 8.0f, 400.0f},
        {"crawl reverse", CWindow2D::kCrawl, 2, 400.0f, -8.0f, -100.0f},
        {"roll forward", CWindow2D::kRoll, 1, -50.0f, 8.0f, 300.0f},
        {"roll reverse", CWindow2D::kRoll, 2, 300.0f, -8.0f, -50.0f},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.label);
        C2DTextMgr& mgr = Start(c.kind, c.direction, c.kind == CWindow2D::kCrawl ? 400.0f : 300.0f, 8.0f);
        EXPECT_FLOAT_EQ(Along(mgr), c.start);
        // Frame 0 right after the start takes no step.
        EXPECT_EQ(mgr.ComputeOffset(0, 0), 0);
        EXPECT_FLOAT_EQ(Along(mgr), c.start);
        mgr.ArmEndEvent();
        int32_t frame = 1;
        for (; frame < 200 && Along(mgr) != c.stop; ++frame) {
            const double before = Along(mgr);
            EXPECT_EQ(mgr.ComputeOffset(frame, 0), 0);
            if (Along(mgr) != c.stop) {
                EXPECT_FLOAT_EQ(Along(mgr) - before, c.step);
            }
        }
        EXPECT_FLOAT_EQ(Along(mgr), c.stop);
        EXPECT_EQ(EndEvents(), 1u);
        for (int32_t i = 0; i < 5; ++i)
            mgr.ComputeOffset(frame + i, 0);
        EXPECT_FLOAT_EQ(Along(mgr), c.stop);
        EXPECT_EQ(EndEvents(), 1u);
    }
}

TEST_F(CrawlLayout, LoopOnDrawsTheSeamAndWrapsWithoutAJump)
{
    for (int32_t direction : {1, 2}) {
        SCOPED_TRACE(direction);
        C2DTextMgr& mgr = Start(CWindow2D::kCrawl, direction, 400.0f, 7.0f, true);
        const float sign = direction == 1 ? 1.0f : -1.0f;
        bool sawSeam = false;
        bool wrapped = false;
        for (int32_t frame = 1; frame < 200; ++frame) {
            const double before = mgr.GetOffset().x;
            const int32_t seam = mgr.ComputeOffset(frame, 0);
            const double after = mgr.GetOffset().x;
            // Modulo one content width, the view always moves by one step.
            const double moved = std::fmod(after - before + 800.0, 400.0);
            EXPECT_NEAR(moved, std::fmod(sign * 7.0 + 800.0, 400.0), 1e-6) << frame;
            if (seam == 1) {
                sawSeam = true;
                EXPECT_TRUE(mgr.IsSeamActive());
                // The second copy sits one content width behind the end.
                C2DTextMgr::Offset behind;
                ASSERT_EQ(mgr.WrapOffset(&behind), orvia::S_OK);
                EXPECT_DOUBLE_EQ(behind.x, after - sign * 400.0);
            }
            if (std::fabs(after - before) > 100.0f) {
                wrapped = true;
                EXPECT_FALSE(mgr.IsSeamActive());
            }
        }
        EXPECT_TRUE(sawSeam);
        EXPECT_TRUE(wrapped);
        EXPECT_EQ(EndEvents(), 0u);
    }
}

TEST_F(CrawlLayout, PerFieldPositionsFollowTheIdealLinearPath)
{
    C2DTextMgr& mgr = Start(CWindow2D::kCrawl, 1, 1.0e6f, 7.3);
    mgr.ComputeOffset(0, 0);
    int32_t fields = 0;
    // An hour of fields at 29.97 frames a second.
    for (int32_t frame = 1; frame <= 107892; ++frame) {
        for (int32_t field : {1, 2}) {
            mgr.ComputeOffset(frame, field);
            ++fields;
            const double ideal = -100.0 + fields * 7.3 / 2.0;
            ASSERT_NEAR(mgr.GetOffset().x, ideal, 0.01) << frame << "/" << field;
        }
    }
}

TEST_F(CrawlLayout, PercentModeFollowsEffectPctUntilTheEnd)
{
    CKeyTrack::SetDefaultInterpolation(0);
    for (int32_t direction : {1, 2}) {
        SCOPED_TRACE(direction);
        C2DTextMgr& mgr = Start(CWindow2D::kCrawl, direction, 400.0f, 0.0f);
        ASSERT_TRUE(m_t->SetKey(kEffectPct, 0, 0.0, 0));
        ASSERT_TRUE(m_t->SetKey(kEffectPct, 100, 100.0, 0));
        m_node->InvalidateStateCaches();
        EXPECT_EQ(mgr.ComputeOffset(50, 0), 0);
        EXPECT_NEAR(mgr.GetOffset().x, direction == 1 ? 50.0f : -50.0f, 1e-3);
        EXPECT_TRUE(mgr.IsPercentMode());
        // A dynamic window leaves percent mode after the frame before its last.
        mgr.ComputeOffset(100, 0);
        EXPECT_FALSE(mgr.IsPercentMode());
    }
}

TEST_F(CrawlLayout, PauseStopsTheMotionAndMinusOneGoesIdle)
{
    C2DTextMgr& mgr = Start(CWindow2D::kCrawl, 1, 4000.0f, 5.0f);
    mgr.Render(0, 0);
    mgr.SetPause(2);
    const double held = mgr.GetOffset().x;
    mgr.Render(1, 0);
    mgr.Render(2, 0);
    EXPECT_FLOAT_EQ(mgr.GetOffset().x, held);
    mgr.Render(3, 0);
    EXPECT_FLOAT_EQ(mgr.GetOffset().x, held + 5.0f);

    mgr.SetPause(-1);
    EXPECT_EQ(mgr.GetState(), C2DTextMgr::kStopping);
    mgr.Render(4, 0);
    EXPECT_EQ(mgr.GetState(), C2DTextMgr::kStopping);
    mgr.Render(5, 0);
    EXPECT_TRUE(mgr.IsIdle());
    const double stopped = mgr.GetOffset().x;
    mgr.Render(6, 0);
    EXPECT_FLOAT_EQ(mgr.GetOffset().x, stopped);
    EXPECT_EQ(mgr.UpdateRegion(0, C2DTextMgr::kAppend, nullptr), orvia::E_FAIL);
}

TEST_F(CrawlLayout, SpeedCommandIsClampedToTheTable)
{
    C2DTextMgr& mgr = Start(CWindow2D::kCrawl, 1, 400.0f, 0.0f);
    const std::pair<int64_t, double> cases[] = {{-3, 0.0}, {0, 0.0}, {1, 0.25}, {3, 1.0},
                                               {6, 8.0},  {10, 24.0}, {11, 24.0}};
    for (const auto& [speed, rate] : cases) {
        mgr.SetSpeed(speed);
        EXPECT_EQ(mgr.GetRate(), rate) << speed;
    }
}

TEST_F(CrawlLayout, AppendingPlacesLaterTextBehindTheContent)
{
    C2DTextMgr& mgr = Start(CWindow2D::kCrawl, 1, 400.0f, 0.0f);
    auto* second = new C2DTextVBO(nullptr, 1);
    orvia::TextQuad quad;
    quad.x1 = 200.0f;
    quad.y1 = 40.0f;
    second->SetQuads({quad});
    ASSERT_EQ(mgr.Append(1, second, nullptr), orvia::S_OK);
    EXPECT_FLOAT_EQ(second->PositionX(), 400.0f);
    EXPECT_FLOAT_EQ(mgr.GetDynamicBox().x1, 600.0f);
    EXPECT_EQ(mgr.CountBuffers(), 2u);
}

TEST_F(CrawlLayout, BoundsAreLoggedOnTheBBoxChannel)
{
    BBoxLog log;
    C2DTextMgr& mgr = Start(CWindow2D::kCrawl, 1, 400.0f, 8.0f);
    mgr.ComputeOffset(1, 0);
    const std::vector<std::string> lines = log.Lines();
    const std::vector<std::string> expected = {
        "GetProjection: BBOX_DYNAMIC (0.000000,0.000000)-(100.000000,50.000000) Offset (0.000000,0.000000)",
        "ResetDynamicBounds: BBOX_DYNAMIC (0.000000,0.000000)-(0.000000,50.000000) Offset (0.000000,0.000000)",
        "GetAppendPos DYNAMIC_BBOX.right: 0.000000 Offset.x: 0.000000 ProjWidth: 100.000000",
        "GetAppendPos (100.000000,0.000000)",
        "Append VBO at (100.000000,0.000000). BBox (0.000000,0.000000)-(400.000000,40.000000)",
        "Append: BBOX_DYNAMIC (0.000000,0.000000)-(400.000000,40.000000) Offset (-100.000000,0.000000)",
        "ComputeOffset: BBOX_DYNAMIC (0.000000,0.000000)-(400.000000,40.000000) Offset (-92.000000,0.000000)",
    };
    // Each text follows the logger's "process thread: " prefix.
    for (const std::string& text : expected) {
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        });
        EXPECT_NE(found, lines.end()) << text;
    }
}

TEST(CrawlLayoutManager, WithoutOwnerOrNode)
{
    C2DTextMgr none(nullptr, nullptr);
    EXPECT_EQ(none.GetProjection(), orvia::E_POINTER);
    EXPECT_EQ(none.ComputeOffset(1, 0), orvia::E_POINTER);
    C2DTextMgr::Offset out;
    EXPECT_EQ(none.WrapOffset(&out), orvia::E_POINTER);
    EXPECT_EQ(none.Place(nullptr, 1, nullptr, nullptr), orvia::E_POINTER);
    EXPECT_EQ(none.Place(new C2DTextVBO(nullptr, 0), 3, nullptr, nullptr), orvia::E_INVALIDARG);
    ScopedHost host(1920);
    CWindow2D window(CWindow2D::kCrawl);
    EXPECT_EQ(window.EnsureTextMgr()->ComputeOffset(1, 0), orvia::E_POINTER);
}

TEST(BBox2D, ValueOperations)
{
    CBBox2D a(0.0f, 0.0f, 10.0f, 5.0f);
    EXPECT_EQ(a.Width(), 10.0f);
    EXPECT_FALSE(a.IsEmpty());
    CBBox2D b;
    b.Set(8.0f, -1.0f, 20.0f, 6.0f);
    EXPECT_TRUE(CBBox2D::Intersects(a, b));
    CBBox2D cut = a;
    CBBox2D::Intersect(cut, b);
    EXPECT_EQ(cut.x0, 8.0f);
    EXPECT_EQ(cut.x1, 10.0f);
    CBBox2D::Subtract(a, b);   // b covers a's height and reaches past its right edge
    EXPECT_EQ(a.x1, 8.0f);
    CBBox2D flipped;
    flipped.Set(10.0f, 0.0f, 0.0f, 5.0f);
    CBBox2D::Union(flipped, CBBox2D(20.0f, 0.0f, 5.0f, 5.0f));
    EXPECT_TRUE(flipped.IsFlippedX());
    EXPECT_EQ(flipped.x0, 25.0f);
    CBBox2D touching(10.0f, 0.0f, 5.0f, 5.0f);
    EXPECT_TRUE(CBBox2D::Intersects(CBBox2D(0.0f, 0.0f, 10.0f, 5.0f), touching));
}

} // namespace
