// The text window object: construction defaults of every kind, kind names,
// colour words, the pixel aspect handed to the engine, text extents, scroll
// limits, frame hit tests, and content built through the rich-text calls.

#include "text/window/TextWindowTestSupport.h"

#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/EngineGlobals.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/window/PackColor.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using orvia::test::ScopedHost;
using Rect32 = orvia::engine2d::Rect32;

constexpr uint32_t kGlBack = 0x0405;

struct ConstructionCase
{
    const char* label;
    int32_t kind;          // -1: the default constructor
    int32_t outputWidth;
    Rect32 rect;
    int32_t hRange;
    int32_t vRange;
    uint8_t underline;
};

TEST(Window2DConstruction, DefaultsByKindAndOutput)
{
    const ConstructionCase cases[] = {
        {"default", -1, 1920, {0, 0, 200, 100}, 0, 0, 0},
        {"text narrow", CWindow2D::kText, 720, {0, 0, 200, 100}, 0, 0, 1},
        {"text 800", CWindow2D::kText, 800, {0, 0, 200, 100}, 0, 0, 1},
        {"text 801", CWindow2D::kText, 801, {0, 0, 500, 250}, 0, 0, 1},
        {"crawl 1920", CWindow2D::kCrawl, 1920, {0, 0, 500, 250}, 32767, 0, 1},
        {"roll 720", CWindow2D::kRoll, 720, {0, 0, 200, 100}, 0, 32767, 1},
        {"roll 1920", CWindow2D::kRoll, 1920, {0, 0, 500, 250}, 0, 32767, 1},
        {"type-on", CWindow2D::kTypeOn, 1280, {0, 0, 500, 250}, 0, 0, 1},
        {"clock", CWindow2D::kClock, 720, {0, 0, 200, 100}, 0, 0, 1},
        {"spline", CWindow2D::kSpline, 720, {0, 0, 200, 100}, 0, 0, 1},
    };
    for (const ConstructionCase& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedHost host(c.outputWidth);
        auto window = c.kind < 0 ? std::make_unique<CWindow2D>() : std::make_unique<CWindow2D>(c.kind);
        const int32_t kind = std::max(c.kind, 0);
        EXPECT_EQ(window->GetKind(), kind);
        EXPECT_EQ(window->LegacyWindow().Kind(), kind);
        EXPECT_EQ(window->LegacyWindow().Owner(), window.get());
        EXPECT_EQ(window->GetWindowRect(), c.rect);
        EXPECT_EQ(window->GetHScrollRange(), c.hRange);
        EXPECT_EQ(window->GetVScrollRange(), c.vRange);
        EXPECT_EQ(window->GetFontData().lfUnderline, c.underline);
        EXPECT_EQ(window->GetTypeId(), orvia::ptype::TextWindow);
        EXPECT_EQ(window->GetRenderPassMask(), orvia::ptype::kMaskTextWindow);
        EXPECT_EQ(window->GetFlags() & 0x20u, 0u);
        EXPECT_EQ(window->GetLoadedVersion(), 11);
        EXPECT_EQ(window->GetCrawlDirection(), 1);
        EXPECT_EQ(window->GetRollDirection(), 1);
        EXPECT_TRUE(window->GetShowScrollBars());
        EXPECT_TRUE(window->GetApplyNodeScale());
        EXPECT_TRUE(window->GetScaleToView());
        EXPECT_TRUE(window->IsEnabledInCG());
        EXPECT_FLOAT_EQ(window->GetTextScale(), 1.0f);
        EXPECT_EQ(window->GetRandomSeed(), -1);
        EXPECT_EQ(window->GetTypeOnPos(), -1);
        EXPECT_EQ(window->GetTextFXCount(), 0u);
        if (c.kind >= 0) {
            EXPECT_EQ(window->GetCullMode(), kGlBack);
            EXPECT_FALSE(window->GetLighting());
            EXPECT_TRUE(window->GetDepthTest());
            EXPECT_FALSE(window->GetDepthWrite());
        }
    }
}

TEST(Window2DConstruction, RightToLeftKeyboardStartsCrawlDirectionZero)
{
    ScopedHost host(1920);
    SetKeyboardLayoutLTR(false);
    CWindow2D rtl(CWindow2D::kCrawl);
    SetKeyboardLayoutLTR(true);
    CWindow2D ltr(CWindow2D::kCrawl);
    EXPECT_EQ(rtl.GetCrawlDirection(), 0);
    EXPECT_EQ(ltr.GetCrawlDirection(), 1);
}

TEST(Window2DConstruction, FactoryMakesTextWindows)
{
    CWindow2D::RegisterKinds();
    auto made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::TextWindow);
    ASSERT_NE(made, nullptr);
    auto* window = dynamic_cast<CWindow2D*>(made.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetKind(), CWindow2D::kText);
    auto crawl = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::TextWindow, CWindow2D::kCrawl);
    EXPECT_EQ(dynamic_cast<CWindow2D&>(*crawl).GetKind(), CWindow2D::kCrawl);
}

TEST(Window2DConstruction, DestroyingAnUnusedWindowLeavesNoTrigger)
{
    // A queued trigger without an element is owned by the window and freed
    // with it (the leak check of the sanitiser build catches a miss).
    auto window = std::make_unique<CWindow2D>();
    auto* event = new orvia::RtfEvent;
    event->nAnchor = 2;
    EXPECT_EQ(window->QueueEvent(event), orvia::S_OK);
    window.reset();
}

TEST(Window2DKinds, TypeNames)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Text Window"},  {1, "Crawl Window"},  {2, "Roll Window"},   {3, "Clock Window"},
        {4, "Timer Window"}, {5, "Timer Window"},  {6, "TypeOn Window"}, {7, "Spline Window"},
        {8, "Text Window"},  {-1, "Text Window"},
    };
    CWindow2D window;
    for (const auto& [kind, name] : cases) {
        EXPECT_EQ(CWindow2D::KindName(kind), QString::fromLatin1(name)) << kind;
        if (!CWindow2D::IsValidKind(kind)) {
            EXPECT_FALSE(window.SetKind(kind));
            continue;
        }
        ASSERT_TRUE(window.SetKind(kind));
        EXPECT_EQ(window.GetTypeName(), QString::fromLatin1(name)) << kind;
        EXPECT_EQ(window.LegacyWindow().Kind(), kind);
    }
    window.SetKind(CWindow2D::kTypeOn);
    EXPECT_TRUE(window.IsScrollingKind());
    window.SetKind(CWindow2D::kClock);
    EXPECT_FALSE(window.IsScrollingKind());
}

TEST(Window2DKinds, ClocksAndTimersAreToldApart)
{
    CWindow2D window;
    for (int32_t kind = CWindow2D::kText; kind <= CWindow2D::kSpline; ++kind) {
        ASSERT_TRUE(window.SetKind(kind));
        EXPECT_EQ(window.IsClockWindow(), kind == CWindow2D::kClock) << kind;
        EXPECT_EQ(window.IsTimerWindow(), kind == CWindow2D::kTimerUp || kind == CWindow2D::kTimerDown) << kind;
    }
}

TEST(Window2DColor, PackColorByteOrder)
{
    EXPECT_EQ(orvia::PackColor(0x11, 0x22, 0x33, 0x44), 0x22334411u);
    EXPECT_EQ(orvia::PackColor(0xFF, 0, 0, 0), 0x000000FFu);
    EXPECT_EQ(orvia::PackColor(0, 0xFF, 0, 0), 0xFF000000u);
    EXPECT_EQ(orvia::PackColor(0, 0, 0xFF, 0), 0x00FF0000u);
    EXPECT_EQ(orvia::PackColor(0, 0, 0, 0xFF), 0x0000FF00u);
    uint8_t a = 0, b = 0, c = 0, d = 0;
    orvia::UnpackColor(0x22334411u, &a, &b, &c, &d);
    EXPECT_EQ(a, 0x11);
    EXPECT_EQ(b, 0x22);
    EXPECT_EQ(c, 0x33);
    EXPECT_EQ(d, 0x44);
}

TEST(Window2DContent, SquarePixelAspectIsHandedOnAsPointNine)
{
    {
        ScopedHost host(720, 1.0);
        CWindow2D window;
        EXPECT_DOUBLE_EQ(CMyDisplayData::PixelAspect(), 0.9);
    }
    {
        ScopedHost host(720, 1.0666);
        CWindow2D window;
        EXPECT_DOUBLE_EQ(CMyDisplayData::PixelAspect(), 1.0666);
        host.pixelAspect = 1.0;
        window.SetLegacyPixelAspect();
        EXPECT_DOUBLE_EQ(CMyDisplayData::PixelAspect(), 0.9);
    }
}

TEST(Window2DContent, FontNameTextProperty)
{
    CWindow2D window;
    const QString face = QStringLiteral("DejaVu Serif");
    EXPECT_FALSE(window.SetTextProperty(25, 0, &face));
    EXPECT_FALSE(window.SetTextProperty(26, 0, nullptr));
    ASSERT_TRUE(window.SetTextProperty(26, 0, &face));
    EXPECT_EQ(orvia::engine2d::FaceNameOf(window.LegacyWindow().DefaultFont()), face);
    QString read;
    EXPECT_FALSE(window.GetTextProperty(25, 0, &read));
    ASSERT_TRUE(window.GetTextProperty(26, 0, &read));
    EXPECT_EQ(read, face);
}

// ---------------------------------------------------------------------------
// Content built through the rich-text calls

class Window2DTextTest : public ::testing::Test
{
protected:
    static LOGFONTA Font(const char* face, int32_t pixels, bool bold)
    {
        LOGFONTA font = orvia::engine2d::DefaultLogFont();
        font.lfHeight = -pixels;
        font.lfWeight = bold ? 700 : 400;
        orvia::engine2d::SetFaceName(font, QString::fromLatin1(face));
        return font;
    }

    void TwoRows(CWindow2D& window)
    {
        window.LegacyWindow().Resize({0, 0, 640, 200});
        const LOGFONTA sans = Font("DejaVu Sans", 30, false);
        const LOGFONTA serif = Font("DejaVu Serif", 20, true);
        ASSERT_EQ(window.SetCharFormat(&sans), orvia::S_OK);
        ASSERT_EQ(window.SetColor(orvia::kRtfColorText, 0xFF0000FFu), orvia::S_OK);   // red
        ASSERT_EQ(window.AddText(u"Ab"), orvia::S_OK);
        ASSERT_EQ(window.SetCharFormat(&serif), orvia::S_OK);
        ASSERT_EQ(window.SetColor(orvia::kRtfColorText, 0x80FF0000u), orvia::S_OK);   // blue, half
        ASSERT_EQ(window.AddText(u"\rCd e"), orvia::S_OK);
    }
};

TEST_F(Window2DTextTest, TwoRowsOfMixedFontsAndColoursReadBack)
{
    CWindow2D window;
    TwoRows(window);
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    ASSERT_EQ(data.RowOrder().size(), 2u);
    struct Expected
    {
        char32_t code;
        int rowIndex;
        const char* face;
        int32_t weight;
        uint32_t rgb;
        uint8_t alpha;
    };
    const Expected expected[] = {
        {U'A', 0, "DejaVu Sans", 400, 0x0000FF, 255},  {U'b', 0, "DejaVu Sans", 400, 0x0000FF, 255},
        {U'C', 1, "DejaVu Serif", 700, 0xFF0000, 128}, {U'd', 1, "DejaVu Serif", 700, 0xFF0000, 128},
        {U' ', 1, "DejaVu Serif", 700, 0xFF0000, 128}, {U'e', 1, "DejaVu Serif", 700, 0xFF0000, 128},
    };
    const auto& elements = data.ElementList().Elements();
    ASSERT_EQ(elements.size(), std::size(expected));
    for (size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(elements[i]->Kind(), orvia::engine2d::kElementCharacter);
        const auto* character = static_cast<const CMyCharObj*>(elements[i].get());
        EXPECT_EQ(character->Code(), expected[i].code);
        EXPECT_EQ(character->Line(), static_cast<int16_t>(data.RowOrder()[static_cast<size_t>(expected[i].rowIndex)]));
        LOGFONTA font;
        EFFPAR effects;
        ASSERT_TRUE(data.GetFontEffect(character, &font, &effects));
        EXPECT_EQ(orvia::engine2d::FaceNameOf(font), QString::fromLatin1(expected[i].face));
        EXPECT_EQ(font.lfWeight, expected[i].weight);
        const uint32_t colour = effects.FaceColorWithAlpha();
        EXPECT_EQ(orvia::engine2d::RgbOf(colour), expected[i].rgb);
        EXPECT_EQ(orvia::engine2d::AlphaOf(colour), expected[i].alpha);
    }
    // The second row lies below the first.
    EXPECT_GT(elements[2]->GetY(), elements[0]->GetY());
}

TEST_F(Window2DTextTest, CatalogueFontsByHotKeyName)
{
    ScopedHost host;
    host.catalogue.push_back({QStringLiteral("alt + 3"), true, Font("DejaVu Sans", 12, false), 0x00FF00});
    host.catalogue.push_back({QStringLiteral("Alt + Shift + 9"), true, Font("DejaVu Serif", 14, false), 0x0000FF});
    CWindow2D window;
    LOGFONTA font;
    EXPECT_EQ(window.GetCharFormat(3, &font), orvia::S_OK);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(font), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(window.GetCharFormat(19, &font), orvia::S_OK);
    EXPECT_EQ(orvia::engine2d::FaceNameOf(font), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(window.GetCharFormat(23, &font), orvia::E_INVALIDARG);
    EXPECT_EQ(window.GetCharFormat(10, &font), orvia::E_INVALIDARG);
    const std::vector<QString> asked = {QStringLiteral("Alt + 3"), QStringLiteral("Alt + Shift + 9"),
                                        QStringLiteral("Alt + Shift + 3"), QStringLiteral("Alt + Shift + 0")};
    EXPECT_EQ(host.lookups, asked);
    EXPECT_EQ(window.GetCharFormat(-1, &font), orvia::S_OK);
    EXPECT_TRUE(orvia::engine2d::SameLogFont(font, window.LegacyWindow().DefaultFont()));
}

TEST_F(Window2DTextTest, ColoursRefuseUnknownSlots)
{
    CWindow2D window;
    uint32_t colour = 0;
    EXPECT_EQ(window.SetColor(2, 0xFF00FF00u), orvia::E_INVALIDARG);
    EXPECT_EQ(window.SetColor(3, 0xFF00FF00u), orvia::E_INVALIDARG);
    EXPECT_EQ(window.GetColor(2, -1, &colour), orvia::E_INVALIDARG);
    EXPECT_EQ(window.GetColor(7, 0, &colour), orvia::E_INVALIDARG);
    EXPECT_EQ(window.GetColor(0, 16, &colour), orvia::E_INVALIDARG);
    EXPECT_EQ(window.GetColor(0, -1, &colour), orvia::S_OK);
    EXPECT_EQ(orvia::engine2d::RgbOf(colour), 0xFFFFFFu);
}

TEST_F(Window2DTextTest, TriggersBindToTheElementBeingTyped)
{
    CWindow2D window;
    TwoRows(window);
    CMyElementObj* element = window.GetTriggerElement(true);
    ASSERT_NE(element, nullptr);
    orvia::RtfEvent* records[3];
    for (int i = 0; i < 3; ++i) {
        records[i] = new orvia::RtfEvent;
        records[i]->nAnchor = 4;
        records[i]->nKind = orvia::kRtfEventEvent;
        records[i]->value = orvia::Variant::FromI4(i + 1);
        ASSERT_EQ(window.QueueEvent(records[i]), orvia::S_OK);
    }
    // First record first, then the third, then the second.
    ASSERT_EQ(element->TriggerChain(), records[0]);
    EXPECT_EQ(records[0]->pNext, records[2]);
    EXPECT_EQ(records[2]->pNext, records[1]);
    EXPECT_EQ(records[1]->pNext, nullptr);
    EXPECT_EQ(window.GetTriggerList(), nullptr);
}

// ---------------------------------------------------------------------------
// Extents, scrolling and hit tests

TEST_F(Window2DTextTest, TextExtentsOfEachStartingRectangle)
{
    ScopedHost host(720);
    CWindow2D window(CWindow2D::kCrawl);
    TwoRows(window);
    // The union of the visible elements, computed here from the element list.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const auto& e : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (e->IsDeleted() || static_cast<const CMyCharObj*>(e.get())->IsSpace())
            continue;
        left = std::min(left, e->GetX());
        top = std::min(top, e->GetY());
        right = std::max(right, e->GetX() + e->Width());
        bottom = std::max(bottom, e->GetY() + e->Height());
    }
    ASSERT_LT(left, right);
    const Rect32 text{left, top, right, bottom};
    const Rect32 windowRect = window.GetWindowRect();

    Rect32 out;
    EXPECT_EQ(window.GetTextExtents(-2, &out), text);
    EXPECT_EQ(out, text);

    const Rect32 fromWindow{std::min(0, left), std::min(0, top), std::max(windowRect.right, right),
                            std::max(windowRect.bottom, bottom)};
    EXPECT_EQ(window.GetTextExtents(-1, nullptr), fromWindow);

    window.SetCrawlDirection(1);
    EXPECT_EQ(window.GetTextExtents(-3, nullptr), (Rect32{0, top, right, bottom}));
    window.SetCrawlDirection(0);
    EXPECT_EQ(window.GetTextExtents(-3, nullptr), (Rect32{left, top, windowRect.Width(), bottom}));

    // The extents keep the scroll ranges at 32767 or more.
    EXPECT_EQ(window.GetHScrollRange(), 32767);
    EXPECT_EQ(window.GetVScrollRange(), 32767);
    EXPECT_EQ(window.LegacyWindow().HExtent(), 32767);
}

TEST_F(Window2DTextTest, TextExtentsOfATemplateWithoutOneAreEmpty)
{
    CWindow2D window;
    TwoRows(window);
    EXPECT_EQ(window.GetTextExtents(0, nullptr), Rect32{});
}

TEST(Window2DEditing, RightToLeftCrawlScrollsFromMinusRangeToZero)
{
    ScopedHost host(1920);
    CWindow2D crawl(CWindow2D::kCrawl);
    crawl.SetCrawlDirection(0);
    EXPECT_EQ(crawl.HScrollLimits(), (std::pair<int32_t, int32_t>{-32767, 0}));
    crawl.ScrollHorizontal(4, 500, false);
    EXPECT_EQ(crawl.LegacyWindow().HScroll(), 0);
    crawl.ScrollHorizontal(4, -40000, false);
    EXPECT_EQ(crawl.LegacyWindow().HScroll(), -32767);
    crawl.ScrollHorizontal(1, 0, false);   // one line right
    EXPECT_GT(crawl.LegacyWindow().HScroll(), -32767);
    crawl.ScrollHorizontal(100, 12345, false);   // set: not clamped
    EXPECT_EQ(crawl.LegacyWindow().HScroll(), 12345);

    crawl.SetCrawlDirection(1);
    crawl.ScrollHorizontal(4, -10, false);
    EXPECT_EQ(crawl.LegacyWindow().HScroll(), 0);
    crawl.ScrollHorizontal(4, 40000, false);
    EXPECT_EQ(crawl.LegacyWindow().HScroll(), 32767);
}

TEST(Window2DEditing, RollPagesMoveByWholeRows)
{
    ScopedHost host(720);
    CWindow2D roll(CWindow2D::kRoll);
    int32_t metrics[2] = {0, 0};
    ASSERT_TRUE(roll.LegacyWindow().DLObject()._GetTM(metrics));
    const int32_t row = metrics[0];
    ASSERT_GT(row, 1);
    roll.ScrollVertical(4, row + 3, false);
    roll.ScrollVertical(3, 0, false);
    EXPECT_EQ(roll.LegacyWindow().VScroll(), 2 * row);
    roll.ScrollVertical(2, 0, false);
    EXPECT_EQ(roll.LegacyWindow().VScroll(), row);
    roll.ScrollVertical(2, 0, false);
    roll.ScrollVertical(2, 0, false);
    EXPECT_EQ(roll.LegacyWindow().VScroll(), 0);
}

TEST(Window2DEditing, FrameHitsReachEightPixelsOut)
{
    CWindow2D window;
    window.SetCanvasRect({100, 50, 300, 150});
    const std::pair<orvia::engine2d::Point32, bool> cases[] = {
        {{92, 100}, true},   // 8 to the left
        {{91, 100}, false},  // 9 to the left
        {{200, 42}, true},   // 8 above
        {{200, 41}, false},  // 9 above
        {{307, 100}, true},  // 7 to the right of the right edge
        {{308, 100}, false}, // the grown rectangle excludes its right edge
        {{200, 157}, true},
        {{200, 158}, false},
        {{200, 100}, true},
    };
    for (const auto& [point, hit] : cases)
        EXPECT_EQ(window.HitTestFrame(point), hit) << point.x << "," << point.y;
    window.SetCaptionRect({100, 20, 300, 35});
    EXPECT_TRUE(window.HitTestFrame({150, 25}));
}

TEST(Window2DEditing, RotatedWindowOffersNoCornerHandles)
{
    CWindow2D window;
    window.SetSelectMode(1);
    window.SetHandleRegion(0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    window.SetHandleRegion(9, {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    EXPECT_EQ(window.HitTestHandles(5, 5), 5);
    EXPECT_EQ(window.GetRowHandleMode(), 0);
    EXPECT_EQ(window.HitTestHandles(25, 5), 8);
    EXPECT_EQ(window.HitTestHandles(50, 50), -1);
    window.SetRotated(true);
    EXPECT_EQ(window.HitTestHandles(5, 5), -1);
    EXPECT_EQ(window.HitTestHandles(25, 5), 8);
    window.SetSelectMode(0);
    EXPECT_EQ(window.HitTestHandles(25, 5), -1);
}

TEST(Window2DContent, TypeOnSeedsAreTheCompatibleGenerator)
{
    CWindow2D window(CWindow2D::kTypeOn);
    EXPECT_EQ(window.SeedTypeOnRandom(true, 0), -1);   // no stored seed yet
    EXPECT_EQ(window.SeedTypeOnRandom(false, 1), 1);
    // x = x * 214013 + 2531011; (x >> 16) & 0x7FFF, from seed 1.
    EXPECT_EQ(window.NextTypeOnRandom(), 41);
    EXPECT_EQ(window.NextTypeOnRandom(), 18467);
    EXPECT_EQ(window.SeedTypeOnRandom(true, 999), 1);   // the stored seed is reused
    EXPECT_EQ(window.NextTypeOnRandom(), 41);
}

TEST(Window2DContent, TextEffectsOfRowsThatAreGoneArePruned)
{
    CWindow2D window;
    const uint16_t row = window.LegacyWindow().DisplayData().RowOrder().front();
    CWindow2D::TextFXBlock block{};
    block[0] = 7;
    window.SetTextFX(-1, &block, nullptr);
    window.SetTextFX(row, &block, &block);
    window.SetTextFX(row + 100, &block, nullptr);
    window.SetTextFX(static_cast<int32_t>(CWindow2D::kTemplateKeyMark | 3u), &block, nullptr);
    window.PruneTextFX();
    EXPECT_EQ(window.GetTextFXKeys(), (std::vector<int32_t>{-1, row}));
}

} // namespace
