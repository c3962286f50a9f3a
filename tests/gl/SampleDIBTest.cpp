// The font sample's drawing surface: rows filled, glyph coverage maps
// blended in a colour or from a colour source, glyph faces with their edges,
// and maps that are short, long or placed partly outside the surface.

#include "gl/SampleDIB.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::CSampleDIB;
using orvia::SampleClip;
using orvia::SampleLayer;
using Map = std::vector<uint8_t>;

constexpr uint32_t kRed = 0x000000FF;   // 0x00BBGGRR
constexpr uint32_t kBlue = 0x00FF0000;
constexpr uint32_t kWhite = 0x00FFFFFF;
// The same colours as stored pixels (blue, green, red, marker).
constexpr uint32_t kRedPixel = 0x00FF0000;
constexpr uint32_t kBluePixel = 0x000000FF;

SampleLayer Layer(const Map& map, uint32_t color, int32_t transparency = 0)
{
    SampleLayer layer;
    layer.map = map.data();
    layer.size = map.size();
    layer.color = color;
    layer.transparency = transparency;
    return layer;
}

SampleClip Whole(const CSampleDIB& surface)
{
    return SampleClip{0, 0, surface.Width(), surface.Height()};
}

// A map of `lines` lines, each one run of `width` pixels at `coverage`.
Map Block(int lines, uint8_t width, uint8_t coverage)
{
    Map map;
    for (int i = 0; i < lines; ++i)
        map.insert(map.end(), {width, coverage, 0, 0});
    map.insert(map.end(), {0, 1});
    return map;
}

TEST(SampleDIB, FillRowsIsCutToTheSurface)
{
    CSampleDIB surface(4, 6);
    surface.FillRows(surface.Height() - 2, 5, kRed);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(surface.Pixel(0, y), y >= 4 ? kRedPixel : 0u) << y;
    surface.FillRows(0, surface.Height(), kBlue);
    EXPECT_EQ(surface.Pixel(3, 5), kBluePixel);
    surface.FillRows(6, 1, kRed);
    surface.FillRows(-1, 3, kRed);
    EXPECT_EQ(surface.Pixel(0, 0), kBluePixel) << "a first row outside the surface fills nothing";
}

TEST(SampleDIB, CoverageBlendsWithTransparency)
{
    const Map full = Block(1, 2, 255);
    for (int32_t transparency : {0, 30, 100}) {
        for (uint8_t coverage : {uint8_t(1), uint8_t(128), uint8_t(255)}) {
            CSampleDIB surface(4, 1);
            surface.FillRows(0, 1, 0x00406080);
            const uint32_t before = surface.Pixel(0, 0);
            const Map map = Block(1, 2, coverage);
            surface.DrawCoverage(Layer(map, kWhite, transparency), 0, 0, Whole(surface));
            const float alpha = (100 - transparency) * 0.01f * coverage / 255.0f;
            uint32_t expected = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const float old = static_cast<float>((before >> shift) & 0xFF);
                expected |= (static_cast<uint32_t>(old * (1.0f - alpha)) + static_cast<uint32_t>(255.0f * alpha)) << shift;
            }
            if (transparency == 100) {
                EXPECT_EQ(surface.Pixel(0, 0), before) << "invisible: unchanged at coverage " << int(coverage);
            }
            EXPECT_EQ(surface.Pixel(0, 0), expected) << transparency << " " << int(coverage);
            EXPECT_EQ(surface.Pixel(2, 0), before) << "outside the run";
        }
    }
    CSampleDIB exact(2, 1);
    exact.DrawCoverage(Layer(full, 0x00123456), 0, 0, Whole(exact));
    EXPECT_EQ(exact.Pixel(0, 0), 0x00563412u) << "coverage 255, opaque: the colour exactly";
}

TEST(SampleDIB, MapCodesDeltaAbsoluteAndColourSource)
{
    // Line 0: 1 pixel of 0 (skipped), delta (position kept), absolute 3
    // pixels 255, 0, 255 with a filler. Line 1: one run of 2 pixels.
    const Map map{1, 0, 0, 2, 9, 9, 0, 3, 255, 0, 255, 0, 0, 0, 2, 255, 0, 1};
    CSampleDIB surface(6, 3);
    surface.DrawCoverage(Layer(map, kRed), 1, 0, Whole(surface));
    const uint32_t row0[] = {0, 0, kRedPixel, 0, kRedPixel, 0};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(surface.Pixel(x, 0), row0[x]) << x;
    EXPECT_EQ(surface.Pixel(1, 1), kRedPixel);
    EXPECT_EQ(surface.Pixel(3, 1), 0u);

    // Copied from a colour source: the column in the source is the surface
    // column minus x, one source stride a row.
    const std::vector<uint32_t> source{0x11, 0x22, 0x33, 0x44};
    const Map block = Block(2, 2, 255);
    SampleLayer layer = Layer(block, kRed);
    layer.source = orvia::SampleColorSource{source.data(), source.size(), 2};
    CSampleDIB copied(4, 2);
    copied.DrawCoverage(layer, 2, 0, Whole(copied));
    EXPECT_EQ(copied.Pixel(2, 0), 0x11u);
    EXPECT_EQ(copied.Pixel(3, 1), 0x44u);
}

TEST(SampleDIB, LinesAboveTheClipAndRunsLeftOfColumnZeroAreCut)
{
    // Four lines of three pixels; the clip starts at row 2.
    const Map map = Block(4, 3, 255);
    CSampleDIB surface(4, 6);
    surface.DrawCoverage(Layer(map, kRed), -1, 0, SampleClip{-5, 2, 10, 6});
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(surface.Pixel(0, y), y == 2 || y == 3 ? kRedPixel : 0u) << "row " << y;
        EXPECT_EQ(surface.Pixel(1, y), y == 2 || y == 3 ? kRedPixel : 0u) << "row " << y;
        EXPECT_EQ(surface.Pixel(2, y), 0u) << "the run's end, past column 1";
    }
    // A glyph above row 0 starts at its first visible line.
    CSampleDIB top(2, 2);
    const Map striped{2, 255, 0, 0, 1, 128, 0, 0, 2, 255, 0, 1};
    top.DrawCoverage(Layer(striped, kRed), 0, -1, Whole(top));
    EXPECT_NE(top.Pixel(0, 0), kRedPixel) << "the second line (coverage 128) at row 0";
    EXPECT_EQ(top.Pixel(1, 0), 0u);
    EXPECT_EQ(top.Pixel(1, 1), kRedPixel);
}

TEST(SampleDIB, ShortAndOverlongMapsStopAtTheirEndOrTheSurfaceEdge)
{
    CSampleDIB surface(4, 3);
    const Map shortMap{2, 255, 0}; // no end-of-line, no end-of-map
    surface.DrawCoverage(Layer(shortMap, kRed), 0, 0, Whole(surface));
    EXPECT_EQ(surface.Pixel(1, 0), kRedPixel);
    EXPECT_EQ(surface.Pixel(0, 1), 0u);
    const Map cut{0, 9, 255, 255}; // an absolute block of 9 with 2 bytes present
    surface.DrawCoverage(Layer(cut, kBlue), 0, 2, Whole(surface));
    EXPECT_EQ(surface.Pixel(1, 2), kBluePixel);
    // Far more lines and columns than the surface holds.
    const Map tall = Block(500, 255, 255);
    CSampleDIB small(3, 3);
    small.DrawCoverage(Layer(tall, kRed), 1, 1, Whole(small));
    EXPECT_EQ(small.Pixel(2, 2), kRedPixel);
    EXPECT_EQ(small.Pixel(0, 0), 0u);
}

TEST(SampleDIB, AnEarlierFaceSurvivesALaterEdge)
{
    CSampleDIB surface(8, 2);
    const Map face = Block(2, 3, 255);
    const Map edge = Block(2, 5, 255);
    surface.DrawCoverageWithEdge(Layer(face, kRed), Layer(edge, kBlue), 2, 0, 0, Whole(surface));
    EXPECT_EQ(surface.Pixel(1, 0), kRedPixel | 0x01000000u) << "a face pixel, marked";
    EXPECT_EQ(surface.Pixel(4, 0), kBluePixel) << "an edge pixel, unmarked";

    // The second glyph's edge starts over the first one's face.
    const Map face2 = Block(2, 1, 255);
    surface.DrawCoverageWithEdge(Layer(face2, kWhite), Layer(edge, kBlue), 2, 2, 0, Whole(surface));
    EXPECT_EQ(surface.Pixel(2, 1), 0x01FFFFFFu) << "the second face over everything";
    EXPECT_EQ(surface.Pixel(1, 1), kRedPixel | 0x01000000u);
    surface.DrawCoverageWithEdge(Layer(face2, kWhite), Layer(edge, kBlue), 2, 0, 0, Whole(surface));
    EXPECT_EQ(surface.Pixel(1, 0), kRedPixel | 0x01000000u) << "the earlier face kept under a later edge";
    EXPECT_EQ(surface.Pixel(2, 0), 0x01FFFFFFu) << "an earlier face kept under a later edge";

    // A glyph wholly above the clip draws nothing.
    CSampleDIB untouched(4, 4);
    untouched.DrawCoverageWithEdge(Layer(face, kRed), Layer(edge, kBlue), 2, 0, 0, SampleClip{0, 3, 4, 4});
    EXPECT_EQ(untouched.Pixel(0, 3), 0u);
}

} // namespace
