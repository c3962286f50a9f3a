// Embedded primitives of a text window: the reference-counted map, erasing a
// primitive (and never leaving an entry naming a deleted one), drawing an
// embedded image into its element's rectangle, and the element text.

#include "text/window/TextWindowTestSupport.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/WindowGLFixture.h"

#include "gl/GLSelect.h"
#include "platform/log/Logger.h"
#include "support/gl/RecordingGL.h"
#include "text/engine2d/elements/MyBitmapDWord.h"
#include "text/engine2d/elements/MyBitmapObj.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/ports/2DTextImage.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::RecordingGL;

// A picture primitive that notes where it is drawn and when it goes.
class PicturePrimitive : public CPrimitive, public C2DTextImage
{
public:
    explicit PicturePrimitive(bool* deleted) : C2DTextImage("logo.png"), m_deleted(deleted) {}
    ~PicturePrimitive() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    void DrawInRect(CPrimitive* owner, CAnimationState*, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    int32_t width, int32_t height) override
    {
        drawnBy = owner;
        rect = {left, top, right, bottom, width, height};
    }
    void SetFitMode(int32_t) override {}

    CPrimitive* drawnBy = nullptr;
    std::vector<int32_t> rect;

private:
    bool* m_deleted;
};

TEST(EmbeddedMap, ReleaseCountsDownAndRemovesAtZero)
{
    CMyMapWordToObj<CMyBitmapDWord> map;
    const uint16_t key = map.Add(std::make_unique<CMyBitmapDWord>(nullptr, 1));
    std::unique_ptr<CMyBitmapDWord> none;
    map.AddRef(key, none);
    map.AddRef(key, none);   // count 3
    EXPECT_EQ(map.Release(999, true), 65535);
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.Release(key, true), 2);
    EXPECT_NE(map.Lookup(key), nullptr);
    EXPECT_EQ(map.Release(key, true), 1);
    EXPECT_EQ(map.Release(key, false), 0);   // kept at zero without the flag
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.Release(key, true), 0);
    EXPECT_EQ(map.Lookup(key), nullptr);
    EXPECT_EQ(map.GetCount(), 0);
}

class EmbeddedPrimitives : public orvia::test::RecordingGLWindowTest
{
protected:
    void SetUp() override
    {
        RecordingGLWindowTest::SetUp();
        auto picture = std::make_unique<PicturePrimitive>(&deleted);
        raw = picture.get();
        key = window.AddEmbeddedPrimitive(std::move(picture), 1);
    }
    CMyMapWordToObj<CMyBitmapDWord>& map() { return window.LegacyWindow().DisplayData().EmbeddedMap(); }

    CWindow2D window;
    bool deleted = false;
    PicturePrimitive* raw = nullptr;
    uint16_t key = 0;
};

TEST_F(EmbeddedPrimitives, ElementsReachTheirPrimitive)
{
    ASSERT_NE(key, 65535);
    CMyBitmapObj image(1, key, 40, 20);
    CMyBitmapObj absent(1, static_cast<uint16_t>(key + 7), 40, 20);
    CMyCharObj character(U'x');
    character.SetKey(key);   // a rotation key, not an object key
    EXPECT_EQ(window.GetEmbeddedPrimitive(&image), raw);
    EXPECT_EQ(window.GetEmbeddedPrimitive(&absent), nullptr);
    EXPECT_EQ(window.GetEmbeddedPrimitive(&character), nullptr);
    EXPECT_EQ(window.GetEmbeddedPrimitive(nullptr), nullptr);
}

TEST_F(EmbeddedPrimitives, ErasingDeletesThePrimitiveAndTheEntry)
{
    EXPECT_TRUE(window.EraseEmbeddedPrimitive(raw));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(map().Lookup(key), nullptr);
    EXPECT_EQ(map().GetCount(), 0);
}

TEST_F(EmbeddedPrimitives, AnEntryKeptByOtherReferencesStopsNamingTheDeletedPrimitive)
{
    std::unique_ptr<CMyBitmapDWord> none;
    map().AddRef(key, none);   // a second element refers to the same object
    CMyBitmapObj other(1, key, 40, 20);
    EXPECT_TRUE(window.EraseEmbeddedPrimitive(raw));
    EXPECT_TRUE(deleted);
    ASSERT_NE(map().LookupEntry(key), nullptr);
    EXPECT_EQ(map().RefCount(key), 1);
    EXPECT_EQ(map().Lookup(key)->Value(), nullptr);
    EXPECT_EQ(window.GetEmbeddedPrimitive(&other), nullptr);   // never the freed primitive
    EXPECT_FALSE(window.EraseEmbeddedPrimitive(raw));         // and not found a second time
}

TEST_F(EmbeddedPrimitives, AnUnknownPrimitiveDeletesNothing)
{
    bool otherDeleted = false;
    PicturePrimitive stranger(&otherDeleted);
    EXPECT_FALSE(window.EraseEmbeddedPrimitive(&stranger));
    EXPECT_FALSE(window.EraseEmbeddedPrimitive(nullptr));
    EXPECT_FALSE(deleted);
    EXPECT_EQ(map().RefCount(key), 1);
}

// The node's static decision asks whether the window's text shows an
// embedded object that plays by itself: only a changing object that an
// element of the text still shows counts.
TEST_F(EmbeddedPrimitives, OnlyAChangingObjectTheTextShowsPlays)
{
    EXPECT_FALSE(window.PlaysEmbeddedMedia()) << "a still picture";
    raw->SetUpdateFlag(true);   // the picture now changes by itself
    EXPECT_FALSE(window.PlaysEmbeddedMedia()) << "no element of the text shows it";
    CMyElementObj* element = window.LegacyWindow().DisplayData().ElementList().Insert(
        0, std::make_unique<CMyBitmapObj>(1, key, 40, 20));
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(window.PlaysEmbeddedMedia());
    raw->SetUpdateFlag(false);
    EXPECT_FALSE(window.PlaysEmbeddedMedia()) << "shown, but still again";
}

TEST_F(EmbeddedPrimitives, DrawingAnImageEndsTheBatchAndForcesANewGlyphBind)
{
    window.LegacyWindow().DLObject().AddWideText(QStringLiteral("ab"));
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    auto* a = static_cast<CMyCharObj*>(data.ElementList().At(0));
    auto* b = static_cast<CMyCharObj*>(data.ElementList().At(1));
    ASSERT_TRUE(window.CacheChar(a));
    ASSERT_TRUE(window.CacheChar(b));
    CMyBitmapObj image(1, key, 40, 20);
    image.SetOrigin(5, 6);

    window.ResetGlyphBatchState();
    gl.ClearCalls();
    window.DrawCachedGlyphQuad(a, &data, &gl);
    window.DrawEmbeddedImage(nullptr, &image, &gl);
    window.DrawCachedGlyphQuad(b, &data, &gl);
    window.EndGlyphBatch(&gl);
    const auto calls = gl.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("BindTexture(", 0) == 0; }),
              2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("End()")), 2);
    EXPECT_EQ(raw->drawnBy, &window);
    EXPECT_EQ(raw->rect, (std::vector<int32_t>{5, 6, 45, 26, 40, 20}));
    EXPECT_TRUE(gl.IsEnabled(0x0DE1));
}

} // namespace
