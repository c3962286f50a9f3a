// Heap allocations on the render path once a message plays: a crawl (alone,
// and with followers), a roll,
// a clock, a template and a 2D image on the virtual output, each in a new
// message's scene (its camera, its global light and its first light, as
// every message has them), each frame rendered the way
// the play loop asks the back-end for it (COutputChannel::RunFrame:
// the buffer's frame step (stage, compositor), the scene pass, the text windows' draw
// and the read-back). After a few frames that fill the caches, 100 more frames
// must allocate nothing on the rendering thread.
//
// The allocations are counted as support/AllocationCount.h says: the
// rendering thread's own, not the OpenGL driver's.

#include "gl/DualGL.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/clocks/ClockTimer.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputChannel.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/playout/PlayRunScope.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/AllocationCount.h"
#include "support/CanvasCamera.h"
#include "support/output/TextWindowSetup.h"
#include "support/TempDir.h"
#include "support/scene/SceneTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <functional>
#include <thread>
#include <vector>

namespace render_allocation_test {

using orvia::test::AllocationCount;
using orvia::test::PrepareText;
using orvia::test::Repeated;
using orvia::CFrameBufferVirtual;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;
constexpr int32_t kWarmUpFrames = 10;
constexpr int32_t kCountedFrames = 100;

class SilentFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// A small picture with a gradient and an alpha edge, written as PNG.
orvia::Image Picture()
{
    orvia::Image image(64, 48);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = 128;
            p[3] = x < 4 ? 64 : 255;
        }
    }
    return image;
}

// The virtual output with its text-window host and one scene playing on it.
class RenderAllocation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
        m_output = std::make_unique<CFrameBufferVirtual>(nullptr, 0);
        m_output->SetNumber(static_cast<int32_t>(getpid() % 1000000));
        m_output->SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
        const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
        // The output shows its square-pixel standard (the camera takes its shape).
        m_output->SetResolution(standard);
        m_view = std::make_unique<orvia::CFrameBufferTextView>(standard, kWidth, kHeight,
                                                               orvia::CViewAngle(0, 0, kWidth, kHeight), true);
        m_view->SetDocumentView(false);
        m_host.AddOutput(*m_output, *m_view);
        // A new message's scene: the camera and the lights a new canvas gets.
        orvia::test::RegisterCanvasCameraKinds();
        m_item = std::make_unique<orvia::CPlayItem>(std::make_unique<CSceneGraph>(true));
        m_item->GetScene()->SetDefaultFrameBuffer(m_output.get());
        m_items = {m_item.get()};
        ASSERT_NE(m_item->GetScene()->GetCamera(), nullptr);
        ASSERT_GE(m_item->GetScene()->GetLightCount(), 1);
    }

    void TearDown() override
    {
        if (!m_output)
            return;
        orvia::CFrameBuffer& buffer = *m_output;
        if (m_started) {
            if (!m_finished)
                buffer.FinishOutput(m_frame, 5);
            buffer.SetPlaying(false);
            buffer.SetRunning(false);
        }
        for (CNode* node : m_nodes)
            node->Release();
        m_item->GetScene()->SetDefaultFrameBuffer(nullptr);
        m_host.RemoveOutput(*m_output);
    }

    // The scene point the camera shows at output pixel (x, y).
    static std::array<double, 3> AtPixel(double x, double y)
    {
        return orvia::test::SceneAtPixel(CS(kWidth, kHeight, 1, 1, 0, 0, 29.97f), x, y);
    }

    // A node at output pixel (x, y), in front of the camera.
    CNode* Add(CPrimitive* primitive, double x, double y)
    {
        CSceneGraph& scene = *m_item->GetScene();
        auto* node = new CNode(primitive, &scene, true);
        node->AddRef();
        scene.AddLink(node, nullptr, -1, true);
        const std::array<double, 3> at = AtPixel(x, y);
        node->SetKeyFrame(orvia::attr::XPosition, 0, at[0], 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, at[1], 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, at[2], 0, 0, nullptr, false);
        m_nodes.push_back(node);
        return node;
    }

    // A crawl or roll whose effect runs from 0 to 100 % over 1,000 frames.
    CWindow2D* AddMoving(int32_t kind, int32_t width, int32_t height, const QString& text, double y)
    {
        auto* window = new CWindow2D(kind);
        CNode* node = Add(window, 0, y);
        node->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false);
        // The key past the transformation's end makes it end there (without
        // it the key is refused and the crawl stands still).
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::EffectPct, 1000, 100.0, 0, 0, nullptr, true));
        PrepareText(*window, width, height, text);
        return window;
    }

    bool Start()
    {
        orvia::CFrameBuffer& buffer = *m_output;
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        if (!buffer.PrepareOutputBuffers(1))
            return false;
        buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
        m_started = true;
        return true;
    }

    void RenderFrames(int32_t count)
    {
        orvia::CFrameBuffer& buffer = *m_output;
        for (int32_t i = 0; i < count; ++i)
            buffer.OutputChannel().RunFrame({m_frame++, false, &m_items});
    }

    // Runs `play` on a thread of its own, as the output's play thread runs a
    // play (it makes the play's context current there): never on the
    // user-interface thread, which an earlier suite of this program may have
    // made the test's own thread. A crawl or roll drawn on that thread also
    // moves the editor's scroll bars and caret with it, which is the
    // editor's work, not the output's.
    void OnPlayThread(const std::function<void()>& play)
    {
        std::thread thread(play);
        thread.join();
    }

    // Allocations of the rendering thread over kCountedFrames frames after the warm-up.
    int64_t CountPlayingFrames()
    {
        RenderFrames(kWarmUpFrames);
        AllocationCount count;
        RenderFrames(kCountedFrames);
        return count.Counted();
    }

    // The window drew glyphs: the last frame the output published has
    // covered pixels, so the count covered the glyph path.
    void ExpectGlyphsDrawn()
    {
        EXPECT_EQ(m_item->GetScene()->GetDrawnCount(), 1);
        orvia::CFrameBuffer& buffer = *m_output;
        buffer.FinishOutput(m_frame, 5);
        m_finished = true;
        orvia::CSharedFrameReader reader;
        ASSERT_TRUE(reader.Open(m_output->GetNumber())) << reader.LastError().toStdString();
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> last;
        int32_t frame = -1;
        for (int32_t reads = 0; reads < 4 * (kWarmUpFrames + kCountedFrames); ++reads) {
            const orvia::CSharedFrameReader::Result result = reader.ReadNext(&pixels, &frame);
            if (result == orvia::CSharedFrameReader::Result::Frame)
                last = pixels;
            else if (result != orvia::CSharedFrameReader::Result::Missed)
                break;
        }
        size_t covered = 0;
        for (size_t i = 3; i < last.size(); i += 4)
            covered += last[i] != 0 ? 1 : 0;
        EXPECT_GT(covered, 200u);
    }

    SilentFrameEvents m_events;
    orvia::ScopedService<orvia::IOutputPluginEvents> m_eventService{&m_events};
    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CFrameBufferVirtual> m_output;
    std::unique_ptr<orvia::CFrameBufferTextView> m_view;
    std::unique_ptr<orvia::CPlayItem> m_item;
    std::vector<orvia::CPlayItem*> m_items;
    std::vector<CNode*> m_nodes;
    int32_t m_frame = 0;
    bool m_started = false;
    bool m_finished = false;
};

TEST_F(RenderAllocation, AHookedAllocationIsCounted)
{
    // The counter itself: a vector's buffer inside the scope is one allocation.
    AllocationCount count;
    std::vector<int>* probe = new std::vector<int>(16);
    delete probe;
    EXPECT_EQ(count.Counted(), 2);
}

TEST_F(RenderAllocation, AStringsMallocIsCountedOnce)
{
    // Qt's strings allocate through malloc: once each, not again through
    // operator new's own malloc.
    std::vector<QString> strings;
    strings.reserve(2);
    AllocationCount count;
    strings.push_back(QString(64, QLatin1Char('x')));
    strings.push_back(QString::number(1234567.5) + QStringLiteral(" frames"));
    EXPECT_GE(count.Counted(), 2);
    EXPECT_LE(count.Counted(), 4);
    AllocationCount none;
    std::vector<int>* probe = new std::vector<int>(16);
    delete probe;
    EXPECT_EQ(none.Counted(), 2);
}

TEST_F(RenderAllocation, ACrawlAllocatesNothingPerFrame)
{
    AddMoving(CWindow2D::kCrawl, kWidth, 60,
              Repeated(QStringLiteral("A crawl runs along the bottom of the picture. "), 1200), 400);
    OnPlayThread([this] {
        ASSERT_TRUE(Start());
        EXPECT_EQ(CountPlayingFrames(), 0);
        ExpectGlyphsDrawn();
    });
}

// A crawl at the speed of one on air stands on whole pixels, copied from a
// strip of its text; over the counted frames it runs out of the strip and
// has its text drawn again further on, a few times: those frames allocate
// nothing either.
TEST_F(RenderAllocation, ACrawlDrawnAgainFurtherOnAllocatesNothing)
{
    AddMoving(CWindow2D::kCrawl, kWidth, 60,
              Repeated(QStringLiteral("A crawl runs along the bottom of the picture. "), 1200), 400);
    OnPlayThread([this] {
        // Inside a play run, as the output's play loop draws.
        const orvia::CPlayRunScope run(*m_output);
        ASSERT_TRUE(Start());
        EXPECT_EQ(CountPlayingFrames(), 0);
        ExpectGlyphsDrawn();
    });
}

// A scene with followers: the enable pass of every frame walks the scene's
// auto-follow list (the followers after the others, in list order) from a
// copy it keeps, so a frame allocates nothing for it either.
TEST_F(RenderAllocation, ACrawlWithFollowersAllocatesNothingPerFrame)
{
    AddMoving(CWindow2D::kCrawl, kWidth, 60,
              Repeated(QStringLiteral("A crawl runs along the bottom of the picture. "), 1200), 400);
    // Two boxes, each following the right edge of the one before it.
    QString reference = QStringLiteral("Reference box");
    const float box[6] = {0, 40, 0, 20, 0, 0};
    for (const QString& name : {reference, QStringLiteral("First follower"), QStringLiteral("Second follower")}) {
        auto* primitive = new orvia::test::TestPrimitive(orvia::ptype::Image2D);
        primitive->SetExtents(box);
        CNode* node = Add(primitive, 40, 300);
        node->SetName(name);
        if (name == reference)
            continue;
        CAutoFollowSettings settings;
        settings.referenceName = reference;
        settings.referenceKind = CAutoFollowSettings::kKindName;
        settings.anchor = {2, -1, -1};
        settings.connect = {0, -1, -1};
        settings.flags = CNode::kSettingsAsKeys;
        EXPECT_TRUE(node->SetAutoFollow(&settings));
        reference = name;
    }
    m_item->GetScene()->BuildAutoFollowList(nullptr, nullptr);
    ASSERT_EQ(m_item->GetScene()->GetAutoFollowCount(), 2);
    OnPlayThread([this] {
        ASSERT_TRUE(Start());
        EXPECT_EQ(CountPlayingFrames(), 0);
        // The crawl and the three boxes.
        EXPECT_EQ(m_item->GetScene()->GetDrawnCount(), 4);
    });
}

TEST_F(RenderAllocation, ARollAllocatesNothingPerFrame)
{
    AddMoving(CWindow2D::kRoll, 500, kHeight, Repeated(QStringLiteral("Credits roll upwards\n"), 400), 0);
    OnPlayThread([this] {
        ASSERT_TRUE(Start());
        EXPECT_EQ(CountPlayingFrames(), 0);
        ExpectGlyphsDrawn();
    });
}

// A clock draws without allocating, and so does the frame on which its text
// changes (once a second): the engine window makes the new text's elements
// and lays them out into the buffers it keeps (its digits' glyphs known).
TEST_F(RenderAllocation, AClockAllocatesNothingEvenWhenItsTextChanges)
{
    auto* clock = new CClockTimer(CWindow2D::kClock);
    Add(clock, 40, 40);
    // The digits' glyphs go into the window's cache before the play: the
    // text of a clock changes on air.
    PrepareText(*clock, 300, 60, QStringLiteral("0123456789:"));
    ASSERT_EQ(clock->SetFormat("hh:mm:ss"), 0);
    clock->Show(true);
    clock->Start(0.0);
    ASSERT_TRUE(Start());
    RenderFrames(kWarmUpFrames);
    int32_t steadyFrames = 0;
    for (int32_t i = 0; i < kCountedFrames; ++i) {
        const QString before = clock->GetLastText();
        int64_t counted = 0;
        {
            AllocationCount count;
            RenderFrames(1);
            counted = count.Counted();
        }
        EXPECT_EQ(counted, 0) << "frame " << m_frame - 1 << " showing " << clock->GetLastText().toStdString();
        if (clock->GetLastText() == before)
            ++steadyFrames;
    }
    EXPECT_GT(steadyFrames, kCountedFrames / 2);
    EXPECT_FALSE(clock->GetLastText().isEmpty());
    ExpectGlyphsDrawn();
}

// A text window holding a template whose characters are turned upside down:
// they are held back and drawn after the others of their row.
TEST_F(RenderAllocation, ATemplateRowThatHoldsCharactersBackAllocatesNothingPerFrame)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    Add(window, 40, 40);
    PrepareText(*window, 500, 120, QString());
    tagTemplate0 settings;
    settings.placement = {10, 10, 490, 110};
    settings.number = 1;
    settings.name = QStringLiteral("Headline");
    settings.text = QStringLiteral("An underlined template row");
    CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(element, nullptr);
    window->LegacyWindow().DisplayData().Layout();
    CLegacyRowBased* rows = element->RowBased();
    ASSERT_NE(rows, nullptr);
    ASSERT_GE(rows->RowCount(), 1);
    // A rotation record without entries stands for upside down.
    const uint16_t upsideDown =
        window->LegacyWindow().DisplayData().RotationMap().Add(std::make_unique<CMyRotationRecord>());
    CLegacyRow* row = rows->GetRow(0);
    for (const CLegacyRowEntry& entry : row->Entries()) {
        window->CacheChar(entry.GetCharacter());
        entry.GetCharacter()->SetKey(upsideDown);
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(CountPlayingFrames(), 0);
    ExpectGlyphsDrawn();
}

TEST_F(RenderAllocation, AnImageAllocatesNothingPerFrame)
{
    orvia::test::TempDir dir;
    const std::string path = dir.file("picture.png");
    std::string error;
    ASSERT_TRUE(orvia::WritePng(path, Picture(), &error)) << error;
    auto* image = new C2DObjectPrimitive();
    image->SetPixelAspect(1.0);
    image->SetKeepSize(false);
    CNode* node = Add(image, 100, 100);
    EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 1000, AtPixel(500, 100)[0], 0, 0, nullptr, true));
    QString file = QString::fromStdString(path);
    ASSERT_EQ(image->LoadImageFile(file, 0), orvia::S_OK);
    image->Enable(0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(CountPlayingFrames(), 0);
    EXPECT_EQ(m_item->GetScene()->GetDrawnCount(), 1);
}

} // namespace render_allocation_test

namespace render_allocation_test {

// A timer that shows hundredths changes its text on every frame: the engine
// window rebuilds the text's elements each time, into the buffers and the
// characters it keeps, and lays the new text out into the lists, placements
// and bidirectional buffers it keeps too. A text shaped only once makes no
// shaping cache entry, so a change allocates nothing once its glyphs are
// known (a change allocated 117 times before the rebuild kept its buffers,
// then 51 or 52 for its layout).
constexpr int64_t kAllocationsOfAChange = 0;

TEST_F(RenderAllocation, ATimerWhoseTextChangesEveryFrameAllocatesNothing)
{
    auto* timer = new CClockTimer(CWindow2D::kTimerUp);
    Add(timer, 40, 40);
    PrepareText(*timer, 300, 60, QStringLiteral("0123456789:."));
    ASSERT_EQ(timer->SetFormat("mm:ss.ff"), 0);
    timer->Show(true);
    timer->Start(0.0);
    ASSERT_TRUE(Start());
    RenderFrames(kWarmUpFrames);
    int32_t changedFrames = 0;
    for (int32_t i = 0; i < kCountedFrames; ++i) {
        const QString before = timer->GetLastText();
        int64_t counted = 0;
        {
            AllocationCount count;
            RenderFrames(1);
            counted = count.Counted();
        }
        changedFrames += timer->GetLastText() != before ? 1 : 0;
        EXPECT_EQ(counted, kAllocationsOfAChange) << "frame " << m_frame - 1 << " showing "
                                                  << timer->GetLastText().toStdString();
    }
    EXPECT_EQ(changedFrames, kCountedFrames);
    ExpectGlyphsDrawn();
}

} // namespace render_allocation_test
