// The pixels a client sends SetBackgroundRGBA: BGRA and YUVA converted by
// the program (the YUVA fraction dropped, not rounded), other channel maps
// by ImageMagick, a script's three-dimensional array packed pixel by
// pixel, and every size, format and array that does not fit refused with
// its log line before anything is made.

#include "automation/sceneproxy/BackgroundPixels.h"
#include "automation/SceneDocumentChannels.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;
using Bytes = std::vector<uint8_t>;

Variant PixelArray(const Bytes& bytes, uint16_t dimensions = 1)
{
    std::vector<Variant> elements;
    for (const uint8_t byte : bytes)
        elements.push_back(Variant::FromUI1(byte));
    return Variant::FromTypedArray(VT_UI1, std::move(elements), dimensions);
}

Bytes Converted(int32_t width, int32_t height, const char* format, const Variant& data)
{
    Bytes source;
    int dimensions = 0;
    EXPECT_EQ(CBackgroundPixels::ReadArray(width, height, format, data, &source, &dimensions),
              CBackgroundPixels::Read::kPixels)
        << format;
    Bytes out;
    QString error;
    EXPECT_TRUE(CBackgroundPixels::Convert(width, height, format, source, &out, &error)) << error.toStdString();
    return out;
}

TEST(SceneBackgroundPixels, EachFormatGivesRgbaOrRgb)
{
    struct Case
    {
        const char* format;
        int32_t width;
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {"BGRA", 2, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
        {"YUVA", 1, {128, 16, 128, 255}, {0, 0, 0, 255}},
        // 219 x 1.164 is 254.916: the fraction is dropped.
        {"YUVA", 1, {128, 235, 128, 255}, {254, 254, 254, 255}},
        {"YUVA", 1, {128, 255, 128, 7}, {255, 255, 255, 7}},
        {"RGBA", 2, {10, 20, 30, 40, 50, 60, 70, 80}, {10, 20, 30, 40, 50, 60, 70, 80}},
        {"ARGB", 1, {40, 10, 20, 30}, {10, 20, 30, 40}},
        {"BGR", 2, {3, 2, 1, 6, 5, 4}, {1, 2, 3, 4, 5, 6}},
        {"RGB", 1, {9, 8, 7}, {9, 8, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Converted(c.width, 1, c.format, PixelArray(c.in)), c.out) << c.format;
}

TEST(SceneBackgroundPixels, AScriptArrayIsReadByColumnRowAndChannel)
{
    // 2 x 1 pixels, channels 0..3 with x fastest: the pixel's bytes are
    // (c2, c1, c0, c3).
    const Bytes channels = {10, 11, 20, 21, 30, 31, 40, 41};
    EXPECT_EQ(Converted(2, 1, "RGBA", PixelArray(channels, 3)), (Bytes{30, 20, 10, 40, 31, 21, 11, 41}));
    // A 3-letter format keeps the first three bytes of each pixel.
    EXPECT_EQ(Converted(2, 1, "RGB", PixelArray(channels, 3)), (Bytes{30, 20, 10, 31, 21, 11}));
}

TEST(SceneBackgroundPixels, SizesFormatsAndArraysThatDoNotFitAreRefused)
{
    using R = CBackgroundPixels::Read;
    const int32_t huge = std::numeric_limits<int32_t>::max();
    struct Case
    {
        const char* what;
        int32_t width;
        int32_t height;
        const char* format;
        Variant data;
        R expected;
    };
    const Case cases[] = {
        {"one byte short", 2, 1, "BGRA", PixelArray(Bytes(7)), R::kWrongSize},
        {"one byte over", 2, 1, "BGRA", PixelArray(Bytes(9)), R::kWrongSize},
        {"a width of 0", 0, 1, "RGBA", PixelArray(Bytes{}), R::kWrongSize},
        {"a negative height", 1, -1, "RGBA", PixelArray(Bytes(4)), R::kWrongSize},
        {"a size whose bytes overflow", huge, huge, "RGBA", PixelArray(Bytes(4)), R::kWrongSize},
        {"a 2-letter format", 1, 1, "RG", PixelArray(Bytes(2)), R::kWrongSize},
        {"a 5-letter format", 1, 1, "RGBAX", PixelArray(Bytes(5)), R::kWrongSize},
        {"a 3-D array too small", 2, 2, "RGBA", PixelArray(Bytes(12), 3), R::kBad3D},
        {"a 2-D array", 1, 1, "RGBA", PixelArray(Bytes(4), 2), R::kBadDimensions},
        {"a number", 1, 1, "RGBA", Variant::FromI4(4), R::kBadDimensions},
        {"nothing", 1, 1, "RGBA", Variant::Missing(), R::kEmpty},
    };
    for (const Case& c : cases) {
        Bytes source;
        int dimensions = 0;
        EXPECT_EQ(CBackgroundPixels::ReadArray(c.width, c.height, c.format, c.data, &source, &dimensions), c.expected)
            << c.what;
        EXPECT_TRUE(source.empty()) << c.what;
    }
    // A channel map ImageMagick does not know.
    Bytes out;
    QString error;
    EXPECT_FALSE(CBackgroundPixels::Convert(1, 1, "QZJW", Bytes(4), &out, &error));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(error.isEmpty());
    // Letters ImageMagick knows but whose import of some maps crashes it
    // (intensity, CMYK), and a letter named twice, never reach it.
    for (const char* map : {"iki", "CMYK", "RRGB"}) {
        error.clear();
        const int bytes = static_cast<int>(std::strlen(map));
        EXPECT_FALSE(CBackgroundPixels::Convert(2, 1, map, Bytes(static_cast<std::size_t>(2 * bytes), 1), &out, &error))
            << map;
        EXPECT_TRUE(out.empty()) << map;
        EXPECT_FALSE(error.isEmpty()) << map;
    }
}

class SceneBackgroundMembers : public orvia::test::SceneTest
{
};

TEST_F(SceneBackgroundMembers, SetBackgroundRGBALogsWhyItRefusesAndTheOthersAnswerWithoutABackground)
{
    UiThread::Initialize();
    auto channels = std::make_unique<orvia::test::SceneDocumentChannels>();
    orvia::test::SceneDocumentChannels* held = channels.get();
    CTimelineDoc document(std::move(channels));
    CSceneGraph scene(false, &document);
    held->scene = &scene;
    auto* proxy = new CSceneProxy(scene, static_cast<CDispatchObject*>(nullptr));
    struct Case
    {
        Variant data;
        const char* line;
    };
    const Case cases[] = {
        {PixelArray(Bytes(7)), "expecting an array of BGRA pixel data 2 x 1"},
        {Variant(), "rcvd empty array"},
        {PixelArray(Bytes(8), 2), "expecting a 1D or 3D array of pixel data"},
        {PixelArray(Bytes(4), 3), "expecting a three-dimensional array of pixel data"},
    };
    for (const Case& c : cases) {
        orvia::test::LogCapture log;
        Variant result;
        ASSERT_EQ(proxy->InvokeByName(QStringLiteral("SetBackgroundRGBA"), DISPATCH_METHOD,
                                      {Variant::FromI4(2), Variant::FromI4(1), Variant::FromString(QStringLiteral("BGRA")),
                                       c.data, Variant::FromBool(true)},
                                      &result, nullptr),
                  S_OK);
        EXPECT_EQ(log.Count("KOVA", c.line), 1u) << c.line;
        EXPECT_EQ(document.GetBackImage(), nullptr);
    }
    // No background: it reads as shown, and the scene has none.
    Variant visible;
    ASSERT_EQ(proxy->InvokeByName(QStringLiteral("BackgroundVisible"), DISPATCH_PROPERTYGET, {}, &visible, nullptr), S_OK);
    EXPECT_EQ(visible.Bool(), VARIANT_TRUE);
    Variant has;
    ASSERT_EQ(proxy->InvokeByName(QStringLiteral("HasBackground"), DISPATCH_PROPERTYGET, {}, &has, nullptr), S_OK);
    EXPECT_EQ(has.Bool(), VARIANT_FALSE);
    // Background gives a new proxy each time.
    Variant first;
    Variant second;
    ASSERT_EQ(proxy->InvokeByName(QStringLiteral("Background"), DISPATCH_PROPERTYGET, {}, &first, nullptr), S_OK);
    ASSERT_EQ(proxy->InvokeByName(QStringLiteral("Background"), DISPATCH_PROPERTYGET, {}, &second, nullptr), S_OK);
    ASSERT_NE(DispatchOf(first), nullptr);
    EXPECT_NE(DispatchOf(first), DispatchOf(second));
    DispatchOf(first)->Release();
    DispatchOf(second)->Release();
    proxy->Release();
}

// A script's True is -1: any value but 0 shows the background (here the
// temporary one a client sent), 0 hides it.
TEST_F(SceneBackgroundMembers, BackgroundVisibleTakesAnyValueButZeroAsShown)
{
    UiThread::Initialize();
    auto channels = std::make_unique<orvia::test::SceneDocumentChannels>();
    orvia::test::SceneDocumentChannels* held = channels.get();
    CTimelineDoc document(std::move(channels));
    CSceneGraph scene(false, &document);
    held->scene = &scene;
    document.SetBackImage(std::make_shared<C2DObjectPrimitive>());
    auto* proxy = new CSceneProxy(scene, static_cast<CDispatchObject*>(nullptr));
    const struct
    {
        int32_t put;
        bool shown;
    } cases[] = {{0, false}, {-1, true}, {0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(proxy->InvokeByName(QStringLiteral("BackgroundVisible"), DISPATCH_PROPERTYPUT, {Variant::FromI4(c.put)},
                                      nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(document.GetBackImage()->GetVisibleFlag(), c.shown) << c.put;
    }
    proxy->Release();
}

} // namespace
