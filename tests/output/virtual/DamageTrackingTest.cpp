// Damage tracking on the virtual output: frames drawn only inside the box
// that changed (and read back, copied into the capture slots and the shared
// frames only in its rows) equal frames drawn whole, byte for byte, as the
// display hands them to a frame sink. Each case plays the same scene twice
// through COutputChannel::RunFrame, once with damage tracking off and
// once with it on; a still frame reads back nothing and a crawl only its band.

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "media/ipc/FrameBufferSharedMemory.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/ports/ImageEffectAttachment.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputChannel.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/playout/PlayRunScope.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/OutputFrameSink.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/output/FrameStore.h"
#include "support/output/TextWindowSetup.h"
#include "support/PixelCompare.h"
#include "support/TempDir.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/ports/2DTextImage.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace damage_tracking_test {

using orvia::test::CountDifferingPixels;
using orvia::test::FramePool;
using orvia::test::FrameStore;
using orvia::test::KeptFrames;
using orvia::test::PrepareText;
using orvia::test::Repeated;
using orvia::CFrameBufferVirtual;
using orvia::ScissorBox;
using orvia::engine2d::kElementFlipbook;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;
constexpr int32_t kFrames = 24;

class SilentFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// An image effect that draws a bar whose length follows the frame.
class GrowingBarEffect : public orvia::IImageEffect
{
public:
    int32_t GetKind() const override { return 1; }
    void Serialize(CArchive&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    bool IsActive() const override { return true; }
    void SetPrimitive(CPrimitive*) override {}
    void Enable(CAnimationState*, bool) override {}
    bool Render(CAnimationState*, const int32_t* frame, int32_t) override
    {
        const float length = 20.0f + 8.0f * static_cast<float>(frame ? *frame : 0);
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.2f, 0.9f, 0.4f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex3f(100.0f, 200.0f, 0.0f);
        gl->Vertex3f(100.0f + length, 200.0f, 0.0f);
        gl->Vertex3f(100.0f + length, 230.0f, 0.0f);
        gl->Vertex3f(100.0f, 230.0f, 0.0f);
        gl->End();
        return true;
    }
    bool Refresh() override { return true; }
};

// A picture shown inside a text window's text that moves on by itself, as a
// flipbook counts its images: a bar that grows with each draw.
class GrowingEmbeddedPicture : public CPrimitive, public C2DTextImage
{
public:
    void DrawInRect(CPrimitive*, CAnimationState*, int32_t left, int32_t top, int32_t, int32_t bottom, int32_t,
                    int32_t) override
    {
        const float right = static_cast<float>(left + 4 + 6 * (m_draws++ % 20));
        CGL* gl = GL(ContextTypeCurrent);
        gl->Disable(GL_TEXTURE_2D, nullptr);
        gl->Color4f(0.9f, 0.3f, 0.2f, 1.0f);
        gl->Begin(GL_QUADS);
        gl->Vertex2f(static_cast<float>(left), static_cast<float>(top));
        gl->Vertex2f(right, static_cast<float>(top));
        gl->Vertex2f(right, static_cast<float>(bottom));
        gl->Vertex2f(static_cast<float>(left), static_cast<float>(bottom));
        gl->End();
    }
    void SetFitMode(int32_t) override {}

private:
    int32_t m_draws = 0;
};

// A picture with a gradient and a translucent edge.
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

// What one run played: each frame as shown, the box each frame drew and the
// rows it read back.
struct Played
{
    KeptFrames frames;
    std::vector<ScissorBox> boxes;
    std::vector<int32_t> readRows;
    std::vector<int32_t> readColumns;
    int64_t composed = 0; // frames composed in memory
};

// The virtual output with its text-window host, playing items that a case
// fills; frames are rendered as the play loop asks for them.
class Play
{
public:
    explicit Play(bool tracking, bool packBufferReads = false, bool compose = true)
    {
        m_output = std::make_unique<CFrameBufferVirtual>(nullptr, 0);
        m_output->SetNumber(static_cast<int32_t>(getpid() % 1000000));
        m_output->SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
        m_output->SetDamageTracking(tracking);
        m_output->SetPackBufferReads(packBufferReads);
        m_output->SetComposeInMemory(compose);
        m_output->AddFrameSink(&m_store);
        const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
        m_view = std::make_unique<orvia::CFrameBufferTextView>(standard, kWidth, kHeight,
                                                               orvia::CViewAngle(0, 0, kWidth, kHeight), true);
        m_view->SetDocumentView(false);
        m_host.AddOutput(*m_output, *m_view);
        AddItem();
    }

    ~Play()
    {
        m_output->RemoveFrameSink(&m_store);
        for (CNode* node : m_nodes)
            node->Release();
        for (auto& item : m_items)
            item->GetScene()->SetDefaultFrameBuffer(nullptr);
        m_host.RemoveOutput(*m_output);
    }

    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    orvia::CPlayItem& AddItem()
    {
        m_items.push_back(std::make_unique<orvia::CPlayItem>(std::make_unique<CSceneGraph>(false)));
        m_items.back()->GetScene()->SetDefaultFrameBuffer(m_output.get());
        m_playing.push_back(m_items.back().get());
        return *m_items.back();
    }

    // A node of item `index` at (x, y).
    CNode* Add(CPrimitive* primitive, double x, double y, size_t index = 0)
    {
        CSceneGraph& scene = *m_items[index]->GetScene();
        auto* node = new CNode(primitive, &scene, true);
        node->AddRef();
        scene.AddLink(node, nullptr, -1, true);
        node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
        m_nodes.push_back(node);
        return node;
    }

    // A crawl or roll whose effect runs from 0 to 100 % over 300 frames.
    CWindow2D* AddMoving(int32_t kind, int32_t width, int32_t height, const QString& text, double x, double y,
                         size_t index = 0)
    {
        auto* window = new CWindow2D(kind);
        CNode* node = Add(window, x, y, index);
        node->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false);
        // The key past the transformation's end makes it end there.
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::EffectPct, 300, 100.0, 0, 0, nullptr, true));
        PrepareText(*window, width, height, text);
        return window;
    }

    CWindow2D* AddText(const QString& text, double x, double y, size_t index = 0)
    {
        auto* window = new CWindow2D(CWindow2D::kText);
        Add(window, x, y, index);
        PrepareText(*window, 300, 80, text);
        return window;
    }

    C2DObjectPrimitive* AddImage(double x, double y)
    {
        std::string error;
        const std::string path = m_dir.file("picture.png");
        EXPECT_TRUE(orvia::WritePng(path, Picture(), &error)) << error;
        auto* image = new C2DObjectPrimitive();
        image->SetPixelAspect(1.0);
        image->SetKeepSize(false);
        m_lastNode = Add(image, x, y);
        QString file = QString::fromStdString(path);
        EXPECT_EQ(image->LoadImageFile(file, 0), orvia::S_OK);
        image->Enable(0);
        return image;
    }

    // Gives the image another picture of the same size (the colours turned
    // round) the way a field update does.
    void ReplacePicture(C2DObjectPrimitive& image)
    {
        orvia::Image other = Picture();
        for (size_t i = 0; i + 3 < other.pixels.size(); i += 4)
            std::swap(other.pixels[i], other.pixels[i + 2]);
        std::string error;
        const std::string path = m_dir.file("other.png");
        EXPECT_TRUE(orvia::WritePng(path, other, &error)) << error;
        EXPECT_TRUE(image.SetImageFile(QString::fromStdString(path), true));
    }

    CNode* LastNode() const { return m_lastNode; }
    C2DObjectPrimitive* LastImage() const
    {
        return m_lastNode ? dynamic_cast<C2DObjectPrimitive*>(m_lastNode->GetPrimitive()) : nullptr;
    }
    CFrameBufferVirtual& Output() { return *m_output; }
    void SetInPlayRun(bool on) { m_inPlayRun = on; }
    std::vector<orvia::CPlayItem*>& Playing() { return m_playing; }

    // Plays `frames` frames, calling `step` before each, and ends the play.
    Played Run(int32_t frames, const std::function<void(Play&, int32_t)>& step)
    {
        orvia::CFrameBuffer& buffer = *m_output;
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        Played played;
        if (!buffer.PrepareOutputBuffers(1)) {
            ADD_FAILURE() << "the output cannot start";
            return played;
        }
        buffer.StartOutput(CFrameBufferVirtual::kNoLimit);
        // In a play run, as the play loop draws: a crawl is drawn from its
        // strip then, not from text blocks.
        std::optional<orvia::CPlayRunScope> run;
        if (m_inPlayRun)
            run.emplace(buffer);
        for (int32_t frame = 0; frame < frames; ++frame) {
            if (step)
                step(*this, frame);
            buffer.OutputChannel().RunFrame({frame, false, &m_playing});
            played.boxes.push_back(m_output->GetLastDrawnBox());
            played.readRows.push_back(m_output->GetLastReadRows());
            played.readColumns.push_back(m_output->GetLastReadColumns());
        }
        run.reset();
        buffer.FinishOutput(frames, 5);
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
        played.composed = m_output->GetComposedFrameCount();
        played.frames = m_store.Take();
        return played;
    }

private:
    SilentFrameEvents m_events;
    orvia::ScopedService<orvia::IOutputPluginEvents> m_eventService{&m_events};
    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    orvia::test::TempDir m_dir;
    FrameStore m_store;
    std::unique_ptr<CFrameBufferVirtual> m_output;
    std::unique_ptr<orvia::CFrameBufferTextView> m_view;
    std::vector<std::unique_ptr<orvia::CPlayItem>> m_items;
    std::vector<orvia::CPlayItem*> m_playing;
    std::vector<CNode*> m_nodes;
    CNode* m_lastNode = nullptr;
    bool m_inPlayRun = false;
};

bool IsWhole(const ScissorBox& box)
{
    return box == ScissorBox{0, 0, kWidth, kHeight};
}

int32_t LimitedFrames(const Played& played)
{
    int32_t limited = 0;
    for (const ScissorBox& box : played.boxes)
        limited += IsWhole(box) ? 0 : 1;
    return limited;
}

size_t DistinctFrames(const Played& played)
{
    size_t distinct = played.frames.empty() ? 0 : 1;
    for (size_t i = 1; i < played.frames.size(); ++i)
        distinct += played.frames[i] != played.frames[i - 1] ? 1 : 0;
    return distinct;
}

struct DamageCase
{
    const char* name;
    std::function<void(Play&)> build;
    std::function<void(Play&, int32_t)> step;
    // Frames drawn in a limited box when tracking is on (at least).
    int32_t limitedAtLeast;
};

const QString kCrawlWords = QStringLiteral("A crawl runs along the bottom of the picture. ");

std::vector<DamageCase> Cases()
{
    return {
        {"crawl",
         [](Play& play) {
             play.AddText(QStringLiteral("Still title"), 40, 40);
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
         },
         nullptr, kFrames - 2},
        {"roll",
         [](Play& play) {
             play.AddImage(560, 60);
             play.AddMoving(CWindow2D::kRoll, 400, 300, Repeated(QStringLiteral("Credits roll upwards\n"), 60), 80,
                            100);
         },
         nullptr, kFrames - 2},
        {"clock",
         [](Play& play) {
             play.AddText(QStringLiteral("Time now"), 40, 300);
             auto* clock = new CClockTimer(CWindow2D::kTimerUp);
             play.Add(clock, 40, 40);
             PrepareText(*clock, 300, 60, QStringLiteral("0123456789:"));
             EXPECT_EQ(clock->SetFormat("mm:ss"), 0);
             clock->Show(true);
         },
         // The timer's value is set on some frames (a stopped timer shows it).
         [](Play& play, int32_t frame) {
             if (frame % 6 != 3)
                 return;
             CSceneGraph& scene = *play.Playing()[0]->GetScene();
             for (CNode* node = scene.GetNextNodeInSet(nullptr, nullptr); node;
                  node = scene.GetNextNodeInSet(node, nullptr)) {
                 if (auto* clock = dynamic_cast<CClockTimer*>(node->GetPrimitive())) {
                     EXPECT_EQ(clock->SetStartValue(frame % 12 == 3 ? "01:23" : "45:06"), 0);
                     clock->Reset();
                 }
             }
         },
         kFrames - 6},
        // A clock or timer read while nothing plays stays hidden until its
        // show action: hidden it draws nothing and has no box, shown it
        // appears. (A stopped timer: the two plays compared show the same
        // value, where a clock of the time of day may tick between them.)
        {"a hidden timer shown by its action",
         [](Play& play) {
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
             auto* clock = new CClockTimer(CWindow2D::kTimerUp);
             play.Add(clock, 40, 40);
             PrepareText(*clock, 300, 60, QStringLiteral("0123456789:"));
             EXPECT_EQ(clock->SetFormat("mm:ss"), 0);
             EXPECT_EQ(clock->SetStartValue("01:23"), 0);
             clock->Reset();
         },
         [](Play& play, int32_t frame) {
             if (frame != 12)
                 return;
             CSceneGraph& scene = *play.Playing()[0]->GetScene();
             for (CNode* node = scene.GetNextNodeInSet(nullptr, nullptr); node;
                  node = scene.GetNextNodeInSet(node, nullptr)) {
                 if (auto* clock = dynamic_cast<CClockTimer*>(node->GetPrimitive()))
                     clock->DoAction(orvia::CClockTimerAction::kShow, 0.0);
             }
         },
         kFrames - 4},
        {"an image appearing",
         [](Play& play) { play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400); },
         [](Play& play, int32_t frame) {
             if (frame == 9)
                 play.AddImage(200, 150);
         },
         kFrames - 4},
        {"a message taken off",
         [](Play& play) {
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
             play.AddItem();
             play.AddText(QStringLiteral("Taken off soon"), 100, 120, 1);
         },
         [](Play& play, int32_t frame) {
             if (frame == 11)
                 play.Playing().pop_back();
         },
         kFrames - 4},
        {"text replaced on air",
         [](Play& play) {
             play.AddText(QStringLiteral("First text"), 40, 40);
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
         },
         [](Play& play, int32_t frame) {
             if (frame != 7 && frame != 15)
                 return;
             CSceneGraph& scene = *play.Playing()[0]->GetScene();
             for (CNode* node = scene.GetNextNodeInSet(nullptr, nullptr); node;
                  node = scene.GetNextNodeInSet(node, nullptr)) {
                 auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
                 if (window && window->GetKind() == CWindow2D::kText) {
                     EXPECT_EQ(window->UpdatePlainText(-1, CWindow2D::kUpdateReplace,
                                                       frame == 7 ? QStringLiteral("Second") : QStringLiteral("Third")),
                               orvia::S_OK);
                 }
             }
         },
         kFrames - 2},
        {"a template's field updated on air",
         [](Play& play) {
             CWindow2D* window = play.AddText(QString(), 40, 40);
             tagTemplate0 settings;
             settings.placement = {10, 10, 290, 70};
             settings.number = 1;
             settings.name = QStringLiteral("Score");
             settings.text = QStringLiteral("Home 1 Away 0");
             ASSERT_NE(window->LegacyWindow().DLObject().AddLegacy2D(&settings), nullptr);
             window->LegacyWindow().DisplayData().Layout();
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
         },
         [](Play& play, int32_t frame) {
             if (frame != 7 && frame != 15)
                 return;
             CSceneGraph& scene = *play.Playing()[0]->GetScene();
             for (CNode* node = scene.GetNextNodeInSet(nullptr, nullptr); node;
                  node = scene.GetNextNodeInSet(node, nullptr)) {
                 auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
                 if (window && window->GetKind() == CWindow2D::kText) {
                     EXPECT_EQ(window->UpdatePlainText(1, CWindow2D::kUpdateReplace,
                                                       frame == 7 ? QStringLiteral("Home 2 Away 0")
                                                                  : QStringLiteral("Home 2 Away 3")),
                               orvia::S_OK);
                 }
             }
         },
         kFrames - 2},
        {"a flipbook inside a text window's text",
         [](Play& play) {
             CWindow2D* window = play.AddText(QStringLiteral("Weather "), 40, 40);
             const uint16_t key =
                 window->AddEmbeddedPrimitive(std::make_unique<GrowingEmbeddedPicture>(), kElementFlipbook);
             ASSERT_NE(key, 0xFFFF);
             CMyDisplayData& data = window->LegacyWindow().DisplayData();
             data.ElementList().Insert(data.ElementList().GetCount(),
                                       std::make_unique<CMyBitmapObj>(kElementFlipbook, key, 120, 40));
             data.Layout();
         },
         nullptr, 0},
        {"an image drawn by its effect",
         [](Play& play) {
             play.AddImage(200, 150);
             play.LastImage()->SetImageEffect(std::make_unique<GrowingBarEffect>());
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
         },
         nullptr, 0},
        {"an image given another picture between frames",
         [](Play& play) {
             play.AddImage(200, 150);
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
         },
         [](Play& play, int32_t frame) {
             if (frame == 9)
                 play.ReplacePicture(*play.LastImage());
         },
         kFrames - 4},
        {"an image given another picture on air (its double buffer swapped in as it draws)",
         [](Play& play) {
             play.AddImage(200, 150);
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
             // A running scene loads a new picture into the double buffer.
             CSceneGraph& scene = *play.Playing()[0]->GetScene();
             scene.SetPlayStateWord(scene.GetPlayStateWord() | 0x4u);
         },
         [](Play& play, int32_t frame) {
             if (frame != 9)
                 return;
             C2DObjectPrimitive* image = play.LastImage();
             ASSERT_NE(image, nullptr);
             ASSERT_TRUE(image->IsUpdatePending());
             play.ReplacePicture(*image);
             EXPECT_TRUE(image->IsSwapPending());
         },
         kFrames - 4},
        {"an image moving",
         [](Play& play) {
             play.AddImage(100, 100);
             EXPECT_TRUE(play.LastNode()->SetKeyFrame(orvia::attr::XPosition, 100, 500.0, 0, 0, nullptr, true));
         },
         nullptr, 0},
    };
}

class DamageTracking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    }

    static Played PlayCase(const DamageCase& c, bool tracking, int32_t frames = kFrames, bool packBufferReads = false,
                           bool compose = true, bool inPlayRun = false)
    {
        Play play(tracking, packBufferReads, compose);
        play.SetInPlayRun(inPlayRun);
        c.build(play);
        return play.Run(frames, c.step);
    }
};

// Limited frames are read straight into the shared frames on a software
// renderer and through the pixel-pack buffers elsewhere: both ways each slot
// and buffer takes the rows changed since the frame it holds.
TEST_F(DamageTracking, LimitedFramesEqualWholeFramesByteForByte)
{
    for (const DamageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The whole frames do not depend on how limited frames are read
        // back: one play of them serves both ways.
        const Played whole = PlayCase(c, false);
        ASSERT_EQ(whole.frames.size(), static_cast<size_t>(kFrames));
        EXPECT_EQ(LimitedFrames(whole), 0);
        // The picture changes over the run: the comparison covers motion.
        EXPECT_GT(DistinctFrames(whole), 1u);
        for (const bool packBufferReads : {false, true}) {
            SCOPED_TRACE(packBufferReads ? "read through the pixel-pack buffers" : "read as the renderer prefers");
            const Played limited = PlayCase(c, true, kFrames, packBufferReads);
            ASSERT_EQ(limited.frames.size(), whole.frames.size());
            EXPECT_GE(LimitedFrames(limited), c.limitedAtLeast);
            for (size_t i = 0; i < whole.frames.size(); ++i) {
                const ScissorBox& box = limited.boxes[i];
                EXPECT_EQ(CountDifferingPixels(whole.frames[i], limited.frames[i]), 0u)
                    << "frame " << i << " drawn in " << box[0] << "," << box[1] << " " << box[2] << "x" << box[3];
            }
        }
    }
}

// A second play on the same output, after the output window was redrawn
// between the plays (with the capture target's own read-back): its first
// frame is whole again and its frames still equal whole ones.
TEST_F(DamageTracking, ASecondPlayAfterARedrawEqualsWholeFrames)
{
    const DamageCase crawl = Cases()[0];
    std::vector<Played> runs[2];
    for (bool tracking : {false, true}) {
        Play play(tracking);
        crawl.build(play);
        runs[tracking].push_back(play.Run(8, nullptr));
        play.Output().RedrawOutput(false);
        runs[tracking].push_back(play.Run(8, nullptr));
    }
    ASSERT_EQ(runs[1].size(), 2u);
    EXPECT_TRUE(IsWhole(runs[1][1].boxes[0]));
    EXPECT_GE(LimitedFrames(runs[1][1]), 6);
    for (size_t run = 0; run < 2; ++run) {
        ASSERT_EQ(runs[0][run].frames.size(), 8u);
        ASSERT_EQ(runs[1][run].frames.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(CountDifferingPixels(runs[0][run].frames[i], runs[1][run].frames[i]), 0u)
                << "play " << run << " frame " << i;
    }
}

// A second play whose picture moved: each shared frame still holds a frame
// of the first play (more frames than there are shared frames, so every one
// of them), and is brought up to date in the rows painted in either picture
// only. Nothing of the first play's picture may stay where the second has
// none, and both plays read back only bands after their first frames.
TEST_F(DamageTracking, APlayOfAMovedPictureLeavesNothingOfTheLastInTheSharedFrames)
{
    constexpr int32_t kPlayFrames = 20;
    std::vector<Played> runs[2];
    for (bool tracking : {false, true}) {
        Play play(tracking);
        play.AddImage(40, 60);
        play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
        CNode* picture = play.LastNode();
        ASSERT_NE(picture, nullptr);
        runs[tracking].push_back(play.Run(kPlayFrames, nullptr));
        picture->SetKeyFrame(orvia::attr::YPosition, 0, 250.0, 0, 0, nullptr, false);
        runs[tracking].push_back(play.Run(kPlayFrames, nullptr));
    }
    for (size_t run = 0; run < 2; ++run) {
        ASSERT_EQ(runs[0][run].frames.size(), static_cast<size_t>(kPlayFrames));
        ASSERT_EQ(runs[1][run].frames.size(), static_cast<size_t>(kPlayFrames));
        EXPECT_NE(runs[0][0].frames.back(), runs[0][1].frames.back());
        for (size_t i = 0; i < static_cast<size_t>(kPlayFrames); ++i)
            EXPECT_EQ(CountDifferingPixels(runs[0][run].frames[i], runs[1][run].frames[i]), 0u)
                << "play " << run << " frame " << i;
        for (size_t i = 2; i < static_cast<size_t>(kPlayFrames); ++i)
            EXPECT_LT(runs[1][run].readRows[i], kHeight / 2) << "play " << run << " frame " << i;
    }
}

// Another writer fills the shared frames between two plays (a still drawn
// into frame 0, a plug-in's frames): what the output knew of their painted
// rows no longer holds, and the second play must leave nothing of it.
TEST_F(DamageTracking, APlayAfterAnotherWriterFilledTheSharedFramesEqualsWholeFrames)
{
    constexpr int32_t kPlayFrames = 20;
    constexpr uint8_t kOtherWritersByte = 0x7F;
    std::vector<Played> runs[2];
    for (bool tracking : {false, true}) {
        Play play(tracking);
        play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
        runs[tracking].push_back(play.Run(kPlayFrames, nullptr));
        orvia::CFrameBufferSharedMemory* shared = play.Output().GetSharedMemory();
        ASSERT_TRUE(shared && shared->IsValid());
        const std::vector<uint8_t> filled(shared->GetFrameSize() * static_cast<size_t>(shared->GetFrameCount()),
                                          kOtherWritersByte);
        ASSERT_EQ(shared->Write(filled.data(), 0), orvia::S_OK);
        runs[tracking].push_back(play.Run(kPlayFrames, nullptr));
    }
    ASSERT_EQ(runs[0][1].frames.size(), static_cast<size_t>(kPlayFrames));
    ASSERT_EQ(runs[1][1].frames.size(), static_cast<size_t>(kPlayFrames));
    for (size_t i = 0; i < static_cast<size_t>(kPlayFrames); ++i)
        EXPECT_EQ(CountDifferingPixels(runs[0][1].frames[i], runs[1][1].frames[i]), 0u) << "frame " << i;
}

TEST_F(DamageTracking, AStillFrameReadsBackNothing)
{
    const DamageCase still{"still",
                           [](Play& play) {
                               play.AddText(QStringLiteral("A still title"), 40, 40);
                               play.AddImage(300, 200);
                           },
                           nullptr, 0};
    const Played played = PlayCase(still, true, 8);
    ASSERT_EQ(played.readRows.size(), 8u);
    EXPECT_EQ(played.readRows[0], kHeight);
    EXPECT_TRUE(IsWhole(played.boxes[0]));
    // From the third frame on both pixel-pack buffers hold the still.
    for (size_t i = 2; i < played.readRows.size(); ++i) {
        EXPECT_EQ(played.readRows[i], 0) << "frame " << i;
        EXPECT_EQ(played.boxes[i][2] * played.boxes[i][3], 0) << "frame " << i;
    }
    EXPECT_EQ(played.frames.back(), played.frames.front());
}

TEST_F(DamageTracking, ACrawlReadsBackOnlyItsBand)
{
    const DamageCase crawl{"crawl",
                           [](Play& play) {
                               play.AddText(QStringLiteral("Still title"), 40, 40);
                               play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
                           },
                           nullptr, 0};
    // Read back, not composed in memory (ComposedFrames...).
    const Played played = PlayCase(crawl, true, 10, false, false);
    ASSERT_EQ(played.readRows.size(), 10u);
    EXPECT_EQ(played.readRows[0], kHeight);
    for (size_t i = 2; i < played.readRows.size(); ++i) {
        // The band of 60 rows and a row of margin on each side.
        EXPECT_GT(played.readRows[i], 0) << "frame " << i;
        EXPECT_LE(played.readRows[i], 62) << "frame " << i;
        EXPECT_GT(played.boxes[i][2], kWidth / 2) << "frame " << i;
        EXPECT_LE(played.boxes[i][3], 62) << "frame " << i;
    }
}

// A crawl whose band holds nothing else (played in a play run, as the play
// loop plays it: drawn from its strip) is composed in the shared frames in
// memory: its strip's rows over transparent black, with no clear, copy or
// read-back. Anything else drawn in its band (another item, a background
// behind it) takes the read-back. Either way the frames equal the frames
// read back and the whole ones, byte for byte.
TEST_F(DamageTracking, ComposedFramesEqualReadBackAndWholeFramesByteForByte)
{
    // Two rounds and more of the 16 shared frames.
    constexpr int32_t kComposeFrames = 40;
    struct ComposeCase
    {
        const char* name;
        std::function<void(Play&)> build;
        bool composes;
    };
    const ComposeCase cases[] = {
        {"a crawl alone in its band, a title above it drawn after it",
         [](Play& play) {
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
             play.AddText(QStringLiteral("Still title"), 40, 40);
         },
         true},
        {"a crawl beside a title in its band",
         [](Play& play) {
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
             play.AddText(QStringLiteral("LIVE"), 600, 405);
         },
         false},
        {"a crawl over a picture",
         [](Play& play) {
             play.AddImage(200, 405);
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
         },
         false},
        {"a crawl under a picture drawn after it",
         [](Play& play) {
             play.AddMoving(CWindow2D::kCrawl, kWidth, 60, Repeated(kCrawlWords, 400), 0, 400);
             play.AddImage(200, 405);
         },
         false},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DamageCase played{c.name, c.build, nullptr, 0};
        const Played whole = PlayCase(played, false, kComposeFrames, false, true, true);
        const Played readBack = PlayCase(played, true, kComposeFrames, false, false, true);
        const Played composed = PlayCase(played, true, kComposeFrames, false, true, true);
        ASSERT_EQ(whole.frames.size(), static_cast<size_t>(kComposeFrames));
        ASSERT_EQ(readBack.frames.size(), whole.frames.size());
        ASSERT_EQ(composed.frames.size(), whole.frames.size());
        EXPECT_GT(DistinctFrames(whole), static_cast<size_t>(kComposeFrames / 2));
        EXPECT_EQ(whole.composed, 0);
        EXPECT_EQ(readBack.composed, 0);
        if (c.composes) {
            // All but the first round of the shared frames (each holds a
            // frame not known yet, and the crawl's box is narrower than
            // the rows it then reads) and the frames that draw a new strip.
            EXPECT_GE(composed.composed, kComposeFrames / 2);
        } else {
            EXPECT_EQ(composed.composed, 0);
        }
        int32_t unread = 0;
        for (size_t i = 0; i < whole.frames.size(); ++i) {
            // In a play run the frames read back differ from whole redraws
            // already in two pixels where a title or picture is drawn over
            // the crawl's strip, and in the first frame (whole in both, and
            // never composed): the composed frames are held to the frames
            // read back there.
            if (c.composes && i > 0)
                EXPECT_EQ(CountDifferingPixels(whole.frames[i], composed.frames[i]), 0u) << "frame " << i;
            EXPECT_EQ(CountDifferingPixels(readBack.frames[i], composed.frames[i]), 0u) << "frame " << i;
            unread += composed.readRows[i] == 0 ? 1 : 0;
        }
        // A composed frame reads nothing back.
        EXPECT_GE(unread, static_cast<int32_t>(composed.composed));
    }
}

// A roll 400 pixels wide reads back its rows only in its own columns once
// the shared frames hold frames it knows (from the second round of the
// ring: each keeps the rest of its rows from the frame it held), and its
// frames still equal whole ones.
TEST_F(DamageTracking, ANarrowRollReadsBackOnlyItsColumns)
{
    constexpr int32_t kRollFrames = 40;
    const DamageCase roll{"roll",
                          [](Play& play) {
                              play.AddMoving(CWindow2D::kRoll, 400, 300,
                                             Repeated(QStringLiteral("Credits roll upwards\n"), 60), 80, 100);
                          },
                          nullptr, 0};
    const Played whole = PlayCase(roll, false, kRollFrames);
    const Played limited = PlayCase(roll, true, kRollFrames);
    ASSERT_EQ(limited.readColumns.size(), static_cast<size_t>(kRollFrames));
    ASSERT_EQ(whole.frames.size(), limited.frames.size());
    EXPECT_EQ(limited.readColumns[0], kWidth);
    int32_t narrowReads = 0;
    for (size_t i = 0; i < limited.readColumns.size(); ++i) {
        const ScissorBox& box = limited.boxes[i];
        if (limited.readRows[i] == 0 || limited.readColumns[i] == kWidth)
            continue;
        // Never fewer than the frame's own box.
        EXPECT_GE(limited.readColumns[i], box[2]) << "frame " << i;
        EXPECT_LE(limited.readColumns[i], 410) << "frame " << i;
        ++narrowReads;
    }
    EXPECT_GT(narrowReads, kRollFrames / 2);
    for (size_t i = 0; i < whole.frames.size(); ++i)
        EXPECT_EQ(CountDifferingPixels(whole.frames[i], limited.frames[i]), 0u) << "frame " << i;
}

TEST_F(DamageTracking, TurnedOffEveryFrameIsWhole)
{
    const Played played = PlayCase(Cases()[0], false, 6);
    for (size_t i = 0; i < played.readRows.size(); ++i) {
        EXPECT_EQ(played.readRows[i], kHeight) << "frame " << i;
        EXPECT_TRUE(IsWhole(played.boxes[i])) << "frame " << i;
    }
}

// A whole message played the way a take plays it: the scene is added to the
// output's scene manager and its play loop draws every frame, from the first
// to the end of the message, with the copy and display workers running. The
// message is the reference lower third: a full-frame picture, a translucent
// box, a two-row text window and a crawl.
constexpr int32_t kMessageFrames = 90;

// Every frame shown, by its frame number.
class FramesByNumber : public orvia::IOutputFrameSink
{
public:
    bool WriteFrame(const orvia::OutputFrame& frame) override
    {
        const size_t bytes = static_cast<size_t>(frame.stride) * static_cast<size_t>(frame.height);
        std::vector<uint8_t> pixels = FramePool::Instance().Copy(frame.pixels, bytes);
        std::lock_guard lock(m_lock);
        FramePool::Instance().GiveBack(std::exchange(m_frames[frame.frame], std::move(pixels)));
        ++m_writes;
        return true;
    }
    bool Finish() override { return true; }
    QString LastError() const override { return {}; }
    std::map<int32_t, std::vector<uint8_t>> Take(int32_t* writes)
    {
        std::lock_guard lock(m_lock);
        *writes = m_writes;
        return std::move(m_frames);
    }

private:
    std::mutex m_lock; // guards m_frames and m_writes
    std::map<int32_t, std::vector<uint8_t>> m_frames;
    int32_t m_writes = 0;
};

orvia::Image Gradient(int32_t width, int32_t height, uint8_t alpha)
{
    orvia::Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = static_cast<uint8_t>(x % 251);
            p[1] = static_cast<uint8_t>(y % 241);
            p[2] = 96;
            p[3] = alpha;
        }
    }
    return image;
}

struct MessageRun
{
    MessageRun() = default;
    MessageRun(MessageRun&&) = default;
    MessageRun& operator=(MessageRun&&) = default;
    ~MessageRun()
    {
        for (auto& [number, pixels] : frames)
            FramePool::Instance().GiveBack(std::move(pixels));
    }

    std::map<int32_t, std::vector<uint8_t>> frames;
    int32_t writes = 0;
    int32_t played = 0;
    int64_t limited = 0;
    int64_t rowsRead = 0;
};

// Antialiased, the output draws into a multisampled target, whose box is
// cleared by a scissored clear instead of a fill of its textures.
MessageRun PlayTheLowerThird(bool tracking, bool antialiased = false, bool packBufferReads = false)
{
    MessageRun run;
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    output.SetOutputState(CFrameBufferVirtual::kStateHidden | CFrameBufferVirtual::kStateUnpaced);
    output.SetDamageTracking(tracking);
    output.GetContexts().SetAntialias(antialiased ? 1 : 0);
    output.SetPackBufferReads(packBufferReads);
    const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
    orvia::CFrameBufferTextView view(standard, kWidth, kHeight, orvia::CViewAngle(0, 0, kWidth, kHeight), true);
    view.SetDocumentView(false);
    orvia::COutputTextWindowHost host;
    host.AddOutput(output, view);
    orvia::ScopedService<orvia::ITextWindowHost> hostService{&host};
    FramesByNumber shown;
    output.AddFrameSink(&shown);

    orvia::test::TempDir dir;
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false)); // the manager's once added
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    std::vector<CNode*> nodes;
    const auto add = [&](CPrimitive* primitive, double x, double y, double z) {
        auto* node = new CNode(primitive, &scene, true);
        node->AddRef();
        EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false));
        EXPECT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false));
        nodes.push_back(node);
        return node;
    };
    const auto picture = [&](const char* name, const orvia::Image& image, double x, double y, double z) {
        const std::string path = dir.file(name);
        std::string error;
        EXPECT_TRUE(orvia::WritePng(path, image, &error)) << error;
        auto* primitive = new C2DObjectPrimitive();
        primitive->SetPixelAspect(1.0);
        primitive->SetKeepSize(false);
        add(primitive, x, y, z);
        QString file = QString::fromStdString(path);
        EXPECT_EQ(primitive->LoadImageFile(file, 0), orvia::S_OK);
        primitive->Enable(0);
    };
    picture("background.png", Gradient(kWidth, kHeight, 255), 0, 0, 0.5);
    picture("box.png", Gradient(kWidth - 80, 120, 153), 40, 320, 0.6);
    auto* rows = new CWindow2D(CWindow2D::kText);
    add(rows, 60, 330, 1.0);
    PrepareText(*rows, 500, 70, QStringLiteral("Orvia lower third\nSecond row of the window"));
    auto* crawl = new CWindow2D(CWindow2D::kCrawl);
    CNode* crawlNode = add(crawl, 0, 410, 1.0);
    EXPECT_TRUE(crawlNode->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false));
    // The crawl moves over the first kMessageFrames frames and then stands.
    EXPECT_TRUE(crawlNode->SetKeyFrame(orvia::attr::EffectPct, kMessageFrames - 1, 100.0, 0, 0, nullptr, true));
    PrepareText(*crawl, kWidth, 50, Repeated(kCrawlWords, 600));

    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    EXPECT_GE(onAir.AddScene(item, 0x6000, false), 0);
    EXPECT_TRUE(onAir.StartOutput());
    EXPECT_TRUE(onAir.FinishPlay(120000));
    EXPECT_EQ(output.GetErrorMessage(), QString());
    run.played = onAir.GetLastPlayFrames();
    run.limited = output.GetLimitedFrameCount();
    run.rowsRead = output.GetReadRowCount();
    output.RemoveFrameSink(&shown);
    run.frames = shown.Take(&run.writes);
    onAir.DeleteItems(false, nullptr);
    for (CNode* node : nodes)
        node->Release();
    host.RemoveOutput(output);
    return run;
}

void ExpectTheSameRun(const MessageRun& whole, const MessageRun& limited)
{
    // The message plays from its first frame to its end (its longest node), each
    // frame shown once.
    ASSERT_GE(whole.played, kMessageFrames);
    EXPECT_EQ(limited.played, whole.played);
    EXPECT_EQ(whole.writes, whole.played);
    EXPECT_EQ(limited.writes, limited.played);
    ASSERT_EQ(whole.frames.size(), static_cast<size_t>(whole.played));
    ASSERT_EQ(limited.frames.size(), whole.frames.size());
    EXPECT_EQ(whole.limited, 0);
    EXPECT_EQ(whole.rowsRead, static_cast<int64_t>(whole.played) * kHeight);
    // After the first frames only the crawl's band is drawn and read back.
    EXPECT_GE(limited.limited, whole.played - 3);
    EXPECT_LT(limited.rowsRead, whole.rowsRead / 4);
    size_t moving = 0;
    for (const auto& [number, pixels] : whole.frames) {
        const auto other = limited.frames.find(number);
        ASSERT_NE(other, limited.frames.end()) << "frame " << number;
        EXPECT_EQ(CountDifferingPixels(pixels, other->second), 0u) << "frame " << number;
        const auto next = whole.frames.find(number + 1);
        moving += next != whole.frames.end() && next->second != pixels ? 1 : 0;
    }
    // The crawl moves on (nearly) every frame of its own run.
    EXPECT_GE(moving, static_cast<size_t>(kMessageFrames) - 2);
}

// The lower third played whole, as the renderer prefers to read it: the
// frames two cases compare with, played once for the suite (a run is its
// frames and counts, and no case changes it).
const MessageRun& WholeLowerThird()
{
    static const MessageRun whole = PlayTheLowerThird(false);
    return whole;
}

TEST_F(DamageTracking, AWholeMessagePlayedByThePlayLoopEqualsWholeFramesFromFirstToLast)
{
    ExpectTheSameRun(WholeLowerThird(), PlayTheLowerThird(true));
}

TEST_F(DamageTracking, AnAntialiasedWholeMessageEqualsWholeFrames)
{
    ExpectTheSameRun(PlayTheLowerThird(false, true), PlayTheLowerThird(true, true));
}

// Read back through the pixel-pack buffers (one frame behind, as on a GPU)
// the limited frames equal the whole frames read as the renderer prefers.
TEST_F(DamageTracking, AWholeMessageReadThroughPackBuffersEqualsWholeFrames)
{
    ExpectTheSameRun(WholeLowerThird(), PlayTheLowerThird(true, false, true));
}

} // namespace damage_tracking_test
