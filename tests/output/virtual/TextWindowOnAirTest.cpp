// Text windows played to the virtual output the way a take plays them: the
// scene is added to the output's scene manager and played by its play
// thread; the frames are read back as another program reads the shared
// frames. A crawl moves its text by its effect percentage every frame, and a
// window laid out on a smaller canvas than the output fills the output's
// share of it (its clipping box too).

#include "gl/DualGL.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyFontEffect.h"
#include "text/engine2d/glyphs/GlyphPageStore.h"
#include "text/window/Window2D.h"

#include "support/CanvasCamera.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace text_window_on_air_test {

using orvia::test::AddCanvasCamera;
using orvia::test::SceneAtPixel;

using orvia::CFrameBufferVirtual;
using orvia::CSharedFrameReader;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;

// The output's frame events, each frame drawn passed to `onFrameDrawn`
// (its count from 0) on the play thread when one is set.
class FrameEvents : public orvia::IOutputPluginEvents
{
public:
    static constexpr int32_t kFrameDrawn = 4;

    int32_t FireFrameEvent(int32_t, int32_t, int32_t kind, int32_t) override
    {
        if (kind == kFrameDrawn && onFrameDrawn)
            onFrameDrawn(m_drawn++);
        return 0;
    }
    void FireStatus(int32_t, const QString&) override {}

    void OnFrameDrawn(std::function<void(int32_t)> hook)
    {
        m_drawn = 0;
        onFrameDrawn = std::move(hook);
    }

private:
    std::function<void(int32_t)> onFrameDrawn;
    int32_t m_drawn = 0;
};

// The columns and rows that hold covered pixels of a frame (rows counted
// from the bottom, as the frame stores them); empty when nothing is covered.
struct Covered
{
    int32_t left = -1;
    int32_t right = -1; // one past
    int32_t bottom = -1;
    int32_t top = -1; // one past
    bool Empty() const { return left < 0; }
};

Covered CoverageOf(const std::vector<uint8_t>& pixels)
{
    Covered c;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if (pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] == 0)
                continue;
            if (c.Empty()) {
                c = {x, x + 1, y, y + 1};
                continue;
            }
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x + 1);
            c.bottom = std::min(c.bottom, y);
            c.top = std::max(c.top, y + 1);
        }
    }
    return c;
}

// One scene with text windows on the virtual output and its text-window
// host: the output is kWidth x kHeight pixels; the messages may be laid out
// on another canvas.
class TextWindowOnAir : public ::testing::Test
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
        m_output->SetFrameRate(120.0);
        const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
        // The output shows its square-pixel standard (its camera takes the
        // standard's shape).
        m_output->SetResolution(standard);
        m_view = std::make_unique<orvia::CFrameBufferTextView>(standard, kWidth, kHeight,
                                                               orvia::CViewAngle(0, 0, kWidth, kHeight), true);
        m_view->SetDocumentView(false);
        m_item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        m_item->GetScene()->SetDefaultFrameBuffer(m_output.get());
        // The scene shows through the camera a new canvas gets.
        AddCanvasCamera(*m_item->GetScene(), kFrames - 1);
    }

    void TearDown() override
    {
        if (!m_output)
            return;
        for (CNode* node : m_nodes)
            node->Release();
        if (m_hosted)
            m_host.RemoveOutput(*m_output);
    }

    // A new output and scene in place of the played ones.
    void Renew()
    {
        TearDown();
        m_nodes.clear();
        m_hosted = false;
        SetUp();
    }

    // A text window of `kind` with its node's anchor where the camera shows
    // output pixel (x, y) and an "EffectPct" from 0 at frame 0 to 100 at the
    // last frame.
    CWindow2D* AddWindow(int32_t kind, int32_t width, int32_t height, const QString& text, double x, double y)
    {
        auto* window = new CWindow2D(kind);
        CSceneGraph& scene = *m_item->GetScene();
        auto* node = new CNode(window, &scene, true);
        node->AddRef();
        scene.AddLink(node, nullptr, -1, true);
        const std::array<double, 3> at = SceneAtPixel(CS(kWidth, kHeight, 1, 1, 0, 0, 29.97f), x, y);
        node->SetKeyFrame(orvia::attr::XPosition, 0, at[0], 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, at[1], 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, at[2], 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::EffectPct, 0, 0.0, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::EffectPct, kFrames - 1, 100.0, 0, 0, nullptr, false);
        node->SetEndFrame(kFrames - 1, false, false);
        m_nodes.push_back(node);
        window->SetSize(width, height);
        window->SetWindowRect({0, 0, width, height});
        window->LegacyWindow().Resize({0, 0, width, height});
        window->LegacyWindow().DLObject().AddWideText(text);
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements())
            if (element->Kind() == 0)
                window->CacheChar(static_cast<CMyCharObj*>(element.get()));
        return window;
    }

    // Plays the scene to its end and reads every frame the output published.
    std::vector<std::vector<uint8_t>> Play()
    {
        m_host.AddOutput(*m_output, *m_view);
        m_hosted = true;
        orvia::CSceneManager& onAir = *m_output->GetOutputSceneManager();
        std::vector<std::vector<uint8_t>> frames;
        const int32_t added = onAir.AddScene(m_item, 0x6000, false);
        const bool started = added >= 0 && onAir.StartOutput();
        const bool finished = started && onAir.FinishPlay(60000);
        if (!finished)
            return frames;
        CSharedFrameReader reader;
        if (!reader.Open(m_output->GetNumber()))
            return frames;
        std::vector<uint8_t> pixels;
        int32_t frame = -1;
        while (reader.ReadNext(&pixels, &frame) == CSharedFrameReader::Result::Frame)
            frames.push_back(pixels);
        return frames;
    }

    static constexpr int32_t kFrames = 12;
    FrameEvents m_events;
    orvia::ScopedService<orvia::IOutputPluginEvents> m_eventService{&m_events};
    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CFrameBufferVirtual> m_output;
    std::unique_ptr<orvia::CFrameBufferTextView> m_view;
    orvia::CPlayItem* m_item = nullptr; // the scene manager owns it once added
    std::vector<CNode*> m_nodes;
    bool m_hosted = false;
};

struct MovingCase
{
    const char* what;
    int32_t kind;
    int32_t width;
    int32_t height;
    const char* text;
};

class MovingTextOnAir : public TextWindowOnAir, public ::testing::WithParamInterface<MovingCase>
{
};

// A crawl's or roll's text passes its own width (height) over the node's
// run: at frame f it has moved f / (frames - 1) of that distance, a crawl to
// the left, a roll upwards.
TEST_P(MovingTextOnAir, TheTextMovesByItsEffectEveryFrame)
{
    const MovingCase& c = GetParam();
    AddWindow(c.kind, c.width, c.height, QString::fromLatin1(c.text), 60, 100);
    const std::vector<std::vector<uint8_t>> frames = Play();
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    const Covered first = CoverageOf(frames[0]);
    ASSERT_FALSE(first.Empty());
    const bool crawl = c.kind == CWindow2D::kCrawl;
    const int32_t span = crawl ? first.right - first.left : first.top - first.bottom;
    ASSERT_GT(span, crawl ? 100 : 60);
    for (int32_t f = 1; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        EXPECT_NE(frames[f], frames[f - 1]) << "the text stood still";
        const Covered shown = CoverageOf(frames[f]);
        if (shown.Empty()) {
            EXPECT_GE(f, kFrames - 2) << "the text left the window before its run ended";
            continue;
        }
        // The distance passed is the text's laid-out extent, which the
        // glyphs' bearings make a few pixels more than the covered span.
        const double moved = static_cast<double>(span) * f / (kFrames - 1);
        const double tolerance = 2.0 + 0.08 * moved;
        if (crawl) {
            EXPECT_NEAR(shown.right, first.right - moved, tolerance);
        } else {
            EXPECT_NEAR(shown.bottom, first.bottom + moved, tolerance);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovingTextOnAir,
                         ::testing::Values(MovingCase{"crawl", CWindow2D::kCrawl, 600, 60, "Crawl along"},
                                           MovingCase{"roll", CWindow2D::kRoll, 300, 300, "Roll\nupwards\nslowly"}),
                         [](const ::testing::TestParamInfo<MovingCase>& info) { return std::string(info.param.what); });

// A message laid out on a canvas of half the output's size: its window,
// clipping box included, covers twice its width and height of output pixels.
TEST_F(TextWindowOnAir, AWindowLaidOutOnASmallerCanvasFillsItsShareOfTheOutput)
{
    m_view->SetLayoutCanvas(CS(kWidth / 2, kHeight / 2, 1, 1, 0, 0, 29.97f));
    AddWindow(CWindow2D::kText, 200, 50, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 20, 100);
    const std::vector<std::vector<uint8_t>> frames = Play();
    ASSERT_FALSE(frames.empty());
    const Covered shown = CoverageOf(frames.back());
    ASSERT_FALSE(shown.Empty());
    // The text is wider than its window: it is cut at the window's right edge,
    // which lies 2 x 200 pixels from its left.
    EXPECT_NEAR(shown.right - shown.left, 400, 4);
    EXPECT_GT(shown.top - shown.bottom, 50);
    EXPECT_LE(shown.top - shown.bottom, 100);
}

struct ForgetCase
{
    const char* what;
    int32_t kind;
    int32_t width;
    int32_t height;
    const char* text;
};

class GlyphPagesForgottenOnAir : public TextWindowOnAir, public ::testing::WithParamInterface<ForgetCase>
{
};

// The glyph pages the windows share forget every glyph when they are full
// (another output's text filled them) while a window plays: its frames are
// those of a play that kept them, twice over (the glyphs are cached again as
// they are drawn and reach their page's texture before their quads).
TEST_P(GlyphPagesForgottenOnAir, TheFramesAreThoseOfAPlayThatKeptTheGlyphs)
{
    const ForgetCase& c = GetParam();
    auto pages = std::make_shared<CGlyphPageStore>();
    orvia::ScopedService<CGlyphPageStore> installed(pages.get());
    auto play = [&](const std::vector<int32_t>& forgetAt) {
        AddWindow(c.kind, c.width, c.height, QString::fromLatin1(c.text), 60, 100);
        m_events.OnFrameDrawn([&](int32_t frame) {
            if (std::find(forgetAt.begin(), forgetAt.end(), frame) != forgetAt.end())
                pages->Clear();
        });
        std::vector<std::vector<uint8_t>> frames = Play();
        m_events.OnFrameDrawn(nullptr);
        return frames;
    };
    const std::vector<std::vector<uint8_t>> kept = play({});
    ASSERT_EQ(kept.size(), static_cast<size_t>(kFrames));
    ASSERT_TRUE(std::any_of(kept.begin(), kept.end(), [](const auto& frame) { return !CoverageOf(frame).Empty(); }))
        << "the text never showed";
    Renew();
    const std::vector<std::vector<uint8_t>> forgotten = play({2, 6});
    ASSERT_EQ(forgotten.size(), kept.size());
    for (size_t f = 0; f < kept.size(); ++f)
        EXPECT_TRUE(forgotten[f] == kept[f]) << "frame " << f << " differs";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GlyphPagesForgottenOnAir,
    ::testing::Values(ForgetCase{"text", CWindow2D::kText, 400, 60, "Pages forgotten"},
                      ForgetCase{"crawl", CWindow2D::kCrawl, 600, 60, "Crawl along"},
                      ForgetCase{"roll", CWindow2D::kRoll, 300, 300, "Roll\nupwards\nslowly"}),
    [](const ::testing::TestParamInfo<ForgetCase>& info) { return std::string(info.param.what); });


// ---- crawls on whole pixels ----

// With the setting "WHOLE PIXEL CRAWLS" on (it is on unless set to 0) a crawl
// stands on whole output pixels each frame: copied from a strip of its text
// drawn once where nothing lies under it, drawn directly on the same pixels
// over something else. With it off the crawl is drawn between pixels. Either
// way each frame shows the same text in the same place, to half a pixel.

class ScopedWholePixelCrawls
{
public:
    explicit ScopedWholePixelCrawls(bool on) : m_before(Get()) { Set(on ? 1 : 0); }
    ~ScopedWholePixelCrawls() { Set(m_before); }
    ScopedWholePixelCrawls(const ScopedWholePixelCrawls&) = delete;
    ScopedWholePixelCrawls& operator=(const ScopedWholePixelCrawls&) = delete;

private:
    static int Get()
    {
        return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Preference"), QStringLiteral("WHOLE PIXEL CRAWLS"),
                                                        1);
    }
    static void Set(int value)
    {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Preference"), QStringLiteral("WHOLE PIXEL CRAWLS"),
                                                   value);
    }
    int m_before;
};

// How much a frame shows and where: the sum of its alpha, the alpha-weighted
// middle row of what it shows, and its colour per unit of alpha.
struct Ink
{
    double alpha = 0.0;
    double y = 0.0;
    double colour = 0.0;
};

Ink InkOf(const std::vector<uint8_t>& frame)
{
    Ink ink;
    double colour = 0.0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t* p = frame.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
            ink.alpha += p[3];
            ink.y += p[3] * static_cast<double>(y);
            colour += p[0] + p[1] + p[2];
        }
    }
    if (ink.alpha > 0.0) {
        ink.y /= ink.alpha;
        ink.colour = colour / ink.alpha;
    }
    return ink;
}

struct WholePixelCase
{
    const char* what;
    bool under;            // a still text window under the crawl, drawn before it
    int32_t changeAfter;   // the crawl's text changes after this frame is drawn (-1: never)
    int32_t direction = 1; // the crawl's direction (0: to the right, as right-to-left text runs)
};

class WholePixelCrawls : public TextWindowOnAir, public ::testing::WithParamInterface<WholePixelCase>
{
protected:
    std::vector<std::vector<uint8_t>> PlayCrawl(const WholePixelCase& c, bool wholePixels)
    {
        const ScopedWholePixelCrawls setting(wholePixels);
        Renew();
        if (c.under)
            AddWindow(CWindow2D::kText, 500, 60, QStringLiteral("Under the crawl all along"), 40, 100);
        CWindow2D* crawl = AddWindow(CWindow2D::kCrawl, 600, 60, QStringLiteral("Crawl along the band"), 60, 100);
        crawl->SetCrawlDirection(c.direction);
        m_events.OnFrameDrawn([&](int32_t frame) {
            if (frame != c.changeAfter)
                return;
            crawl->LegacyWindow().DLObject().SetText("OTHER WORDS");
            crawl->LegacyWindow().DisplayData().Layout();
        });
        std::vector<std::vector<uint8_t>> frames = Play();
        m_events.OnFrameDrawn(nullptr);
        return frames;
    }
};

TEST_P(WholePixelCrawls, EachFrameShowsTheTextWhereTheCrawlDrawnBetweenPixelsShowsIt)
{
    const WholePixelCase& c = GetParam();
    const std::vector<std::vector<uint8_t>> between = PlayCrawl(c, false);
    const std::vector<std::vector<uint8_t>> whole = PlayCrawl(c, true);
    ASSERT_EQ(between.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(whole.size(), between.size());
    int32_t shown = 0;
    for (size_t f = 0; f < whole.size(); ++f) {
        SCOPED_TRACE(f);
        const Ink expected = InkOf(between[f]);
        const Ink ink = InkOf(whole[f]);
        if (expected.alpha <= 0.0) {
            EXPECT_EQ(ink.alpha, 0.0);
            continue;
        }
        ++shown;
        // Half a pixel more or less of the text may be cut at the window's
        // two ends: at most that much alpha, besides a hundredth of it.
        constexpr double kCutAtTheEnds = 2 * 0.5 * 60 * 255;
        EXPECT_NEAR(ink.alpha, expected.alpha, 0.01 * expected.alpha + kCutAtTheEnds);
        EXPECT_NEAR(ink.y, expected.y, 0.1);
        EXPECT_NEAR(ink.colour, expected.colour, 0.02 * expected.colour);
        // The text's end inside the window, to the pixel.
        const Covered covered = CoverageOf(whole[f]);
        const Covered expectedCovered = CoverageOf(between[f]);
        EXPECT_NEAR(covered.right, expectedCovered.right, 1);
        EXPECT_NEAR(covered.left, expectedCovered.left, 1);
        EXPECT_NEAR(covered.bottom, expectedCovered.bottom, 1);
        EXPECT_NEAR(covered.top, expectedCovered.top, 1);
    }
    EXPECT_GT(shown, kFrames / 2) << "the crawl never showed";
}

INSTANTIATE_TEST_SUITE_P(
    Crawls, WholePixelCrawls,
    ::testing::Values(WholePixelCase{"alone", false, -1}, WholePixelCase{"over_a_window", true, -1},
                      WholePixelCase{"its_text_changed_on_air", false, 4},
                      WholePixelCase{"to_the_right", false, -1, 0}),
    [](const ::testing::TestParamInfo<WholePixelCase>& info) { return std::string(info.param.what); });

// A crawl's strip stands for its text only while nothing it was drawn from
// changed: the glyph records its key reads are kept from frame to frame and
// used only while the characters, their fonts and effects and the glyph
// pages are as they were. A change on air of each kind (made on the play
// thread after a frame was drawn) draws the strip again at the next frame:
// from then on each frame is the frame of a play whose crawl had the change
// from the start, byte for byte (the pages emptied change nothing shown).
struct StripChangeCase
{
    const char* what;
    std::function<void(CWindow2D&)> change;
};

// The characters of the crawl that draw a glyph.
std::vector<CMyCharObj*> GlyphCharacters(CWindow2D& crawl)
{
    std::vector<CMyCharObj*> characters;
    for (const auto& element : crawl.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->Kind() != orvia::engine2d::kElementCharacter)
            continue;
        auto* character = static_cast<CMyCharObj*>(element.get());
        if (!character->IsSpace())
            characters.push_back(character);
    }
    return characters;
}

class StripChangesOnAir : public TextWindowOnAir, public ::testing::WithParamInterface<StripChangeCase>
{
protected:
    static constexpr int32_t kChangeAfter = 4;
    // The crawl played with the change made before its first frame, after
    // frame `changeAfter`, or never (-2).
    std::vector<std::vector<uint8_t>> PlayWithChange(int32_t changeAfter)
    {
        const ScopedWholePixelCrawls setting(true);
        Renew();
        CWindow2D* crawl = AddWindow(CWindow2D::kCrawl, 600, 60, QStringLiteral("Crawl along the band"), 60, 100);
        if (changeAfter == -1)
            GetParam().change(*crawl);
        m_events.OnFrameDrawn([&](int32_t frame) {
            if (frame == changeAfter)
                GetParam().change(*crawl);
        });
        std::vector<std::vector<uint8_t>> frames = Play();
        m_events.OnFrameDrawn(nullptr);
        return frames;
    }
};

TEST_P(StripChangesOnAir, TheNextFrameShowsTheChange)
{
    const std::vector<std::vector<uint8_t>> unchanged = PlayWithChange(-2);
    const std::vector<std::vector<uint8_t>> fromTheStart = PlayWithChange(-1);
    const std::vector<std::vector<uint8_t>> onAir = PlayWithChange(kChangeAfter);
    ASSERT_EQ(unchanged.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(fromTheStart.size(), unchanged.size());
    ASSERT_EQ(onAir.size(), unchanged.size());
    int32_t showsTheChange = 0;
    for (size_t f = kChangeAfter + 1; f < onAir.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(onAir[f] == fromTheStart[f]);
        showsTheChange += fromTheStart[f] != unchanged[f] ? 1 : 0;
    }
    if (std::string(GetParam().what) != "glyph_pages_emptied")
        EXPECT_GT(showsTheChange, 0) << "the change does not show";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StripChangesOnAir,
    ::testing::Values(
        StripChangeCase{"its_fonts_effects_changed_in_place",
                        [](CWindow2D& crawl) {
                            CMyDisplayData& data = crawl.LegacyWindow().DisplayData();
                            const uint16_t id = GlyphCharacters(crawl).at(0)->CALFontID();
                            CMyFontEffect* entry = data.EffectMap().Lookup(id);
                            ASSERT_NE(entry, nullptr);
                            entry->m_effects.SetFaceColorWithAlpha(0xFF2080F0u);
                        }},
        StripChangeCase{"its_font_made_larger_and_laid_out",
                        [](CWindow2D& crawl) {
                            CMyDisplayData& data = crawl.LegacyWindow().DisplayData();
                            const uint16_t id = GlyphCharacters(crawl).at(0)->CALFontID();
                            CMyFontEffect* entry = data.EffectMap().Lookup(id);
                            ASSERT_NE(entry, nullptr);
                            entry->m_font.lfHeight = entry->m_font.lfHeight * 5 / 4;
                            data.Layout();
                        }},
        StripChangeCase{"its_text_laid_out_anew",
                        [](CWindow2D& crawl) {
                            crawl.LegacyWindow().DLObject().SetText("Crawl along the bend");
                            crawl.LegacyWindow().DisplayData().Layout();
                        }},
        StripChangeCase{"glyph_pages_emptied",
                        [](CWindow2D& crawl) { crawl.LegacyWindow().DisplayData().FontCache().Clear(); }}),
    [](const ::testing::TestParamInfo<StripChangeCase>& info) { return std::string(info.param.what); });

// How many of the pixels `now` shows differ from `before` moved by `move`
// pixels, away from the window's ends; `shown` receives how many it shows.
int32_t DifferingAfterMove(const std::vector<uint8_t>& before, const std::vector<uint8_t>& now, int32_t move,
                           int32_t* shown)
{
    constexpr int32_t kEnds = 80;
    int32_t differing = 0;
    *shown = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = kEnds; x < kWidth - kEnds; ++x) {
            const int32_t from = x - move;
            if (from < 0 || from >= kWidth)
                continue;
            const uint8_t* p = now.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
            const uint8_t* q = before.data() + (static_cast<size_t>(y) * kWidth + from) * 4;
            if (p[3] == 0 && q[3] == 0)
                continue;
            ++*shown;
            differing += std::memcmp(p, q, 4) != 0 ? 1 : 0;
        }
    }
    return differing;
}

// On whole pixels a frame is the one before moved sideways by a whole number
// of pixels (the move found near the one its text's end shows); between
// pixels no whole move gives it.
TEST_F(TextWindowOnAir, AWholePixelCrawlMovesByWholePixels)
{
    for (const bool wholePixels : {true, false}) {
        SCOPED_TRACE(wholePixels ? "on whole pixels" : "between pixels");
        const ScopedWholePixelCrawls setting(wholePixels);
        Renew();
        AddWindow(CWindow2D::kCrawl, 600, 60, QStringLiteral("Crawl along the band"), 60, 100);
        const std::vector<std::vector<uint8_t>> frames = Play();
        ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
        int32_t moved = 0;
        int32_t compared = 0;
        for (size_t f = 1; f < frames.size(); ++f) {
            const Covered before = CoverageOf(frames[f - 1]);
            const Covered now = CoverageOf(frames[f]);
            if (before.Empty() || now.Empty())
                continue;
            const int32_t guess = now.right - before.right;
            int32_t fewest = -1;
            int32_t shownThen = 0;
            for (int32_t move = guess - 2; move <= guess + 2; ++move) {
                int32_t shown = 0;
                const int32_t differing = DifferingAfterMove(frames[f - 1], frames[f], move, &shown);
                if (fewest < 0 || differing < fewest) {
                    fewest = differing;
                    shownThen = shown;
                }
            }
            if (shownThen == 0)
                continue;
            ++compared;
            // A glyph's vertex may round to another 256th of a pixel: a few
            // of its edge pixels may differ by a step of their value.
            moved += fewest <= shownThen / 100 ? 1 : 0;
        }
        EXPECT_GE(compared, kFrames / 2);
        if (wholePixels) {
            EXPECT_EQ(moved, compared);
        } else {
            EXPECT_LT(moved, compared);
        }
    }
}

// The setting turned off during a play takes effect from the next frame:
// from then on the crawl is drawn between pixels, as a play with the setting
// off draws it; the frames before are those of a play on whole pixels.
TEST_F(TextWindowOnAir, TheSettingTurnedOffOnAirTakesEffectFromTheNextFrame)
{
    constexpr int32_t kTurnedOffAfter = 4;
    const auto play = [this](bool wholePixels, int32_t turnedOffAfter) {
        const ScopedWholePixelCrawls setting(wholePixels);
        std::optional<ScopedWholePixelCrawls> turnedOff;
        Renew();
        AddWindow(CWindow2D::kCrawl, 600, 60, QStringLiteral("Crawl along the band"), 60, 100);
        m_events.OnFrameDrawn([&](int32_t frame) {
            if (frame == turnedOffAfter)
                turnedOff.emplace(false);
        });
        std::vector<std::vector<uint8_t>> frames = Play();
        m_events.OnFrameDrawn(nullptr);
        return frames;
    };
    const std::vector<std::vector<uint8_t>> whole = play(true, -1);
    const std::vector<std::vector<uint8_t>> between = play(false, -1);
    const std::vector<std::vector<uint8_t>> switched = play(true, kTurnedOffAfter);
    ASSERT_EQ(switched.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(whole.size(), switched.size());
    ASSERT_EQ(between.size(), switched.size());
    int32_t differingPlays = 0;
    for (size_t f = 0; f < switched.size(); ++f) {
        SCOPED_TRACE(f);
        const bool before = static_cast<int32_t>(f) <= kTurnedOffAfter;
        EXPECT_TRUE(switched[f] == (before ? whole[f] : between[f]));
        differingPlays += whole[f] != between[f] ? 1 : 0;
    }
    EXPECT_GT(differingPlays, kFrames / 2) << "the two ways of drawing gave the same frames";
}

} // namespace text_window_on_air_test
