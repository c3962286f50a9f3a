#include "gl/CS.h"
#include "gl/StandardFit.h"
#include "gl/StandardHelpers.h"
#include "gl/VideoStandards.h"

#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

void ExpectStandard(const CS& cs, int width, int height, int num, int den, float rate)
{
    EXPECT_EQ(cs.width, width);
    EXPECT_EQ(cs.height, height);
    EXPECT_EQ(cs.aspectNumerator, num);
    EXPECT_EQ(cs.aspectDenominator, den);
    EXPECT_EQ(cs.originX, 0);
    EXPECT_EQ(cs.originY, 0);
    EXPECT_EQ(cs.frameRate, rate);
}

TEST(VideoStandardTest, BuiltInTable)
{
    struct Row
    {
        int width, height, num, den;
        float rate;
        const char* name;
        const char* label;
        bool widescreen;
    };
    const Row rows[kBuiltInStandardCount] = {
        {720, 486, 9, 10, 29.97f, "NTSC601", "   D1 525", false},
        {720, 576, 1067, 1000, 25, "PAL601", "   D1 625", false},
        {720, 486, 12, 10, 29.97f, "NTSC_16x9", "   16:9 525", true},
        {720, 576, 1422, 1000, 25, "PAL_16x9", "   16:9 625", true},
        {720, 576, 14, 10, 25, nullptr, nullptr, true},
        {1920, 1080, 1, 1, 30, nullptr, "   1080i / 60", true},
        {1920, 1080, 1, 1, 29.97f, "HD1080I_60M", "   1080i / 59.94", true},
        {1920, 1080, 1, 1, 25, "HD1080I_50", "   1080i / 50", true},
        {1280, 720, 1, 1, 60, nullptr, "   720p / 60", true},
        {1280, 720, 1, 1, 59.94f, "HD720P_60M", "   720p / 59.94", true},
        {1280, 720, 1, 1, 50, nullptr, "   720p / 50", true},
        {1280, 720, 1, 1, 30, nullptr, "   720p / 30", true},
        {1280, 720, 1, 1, 25, nullptr, "   720p / 25", true},
        {1280, 720, 1, 1, 24, nullptr, "   720p / 24", true},
        {1920, 1080, 1, 1, 60, nullptr, "   1080p / 60", true},
        {1920, 1080, 1, 1, 59.94f, nullptr, "   1080p / 59.94", true},
        {1920, 1080, 1, 1, 50, nullptr, "   1080p / 50", true},
        {1920, 1080, 1, 1, 30, nullptr, "   1080p / 30", true},
        {1920, 1080, 1, 1, 25, nullptr, "   1080p / 25", true},
        {1920, 1080, 1, 1, 24, "HD1080 24P/SF", "   1080p / 24", true},
        {2048, 1556, 1, 1, 24, nullptr, nullptr, false},
        {3840, 2160, 1, 1, 24, nullptr, nullptr, true},
        {640, 486, 1, 1, 29.97f, "CS_USER", nullptr, false},
        {640, 480, 1, 1, 29.97f, "WEBTVMSTV", nullptr, false},
    };
    for (int i = 0; i < kBuiltInStandardCount; ++i) {
        SCOPED_TRACE(i);
        const std::optional<CS> cs = BuiltInStandard(i);
        ASSERT_TRUE(cs);
        ExpectStandard(*cs, rows[i].width, rows[i].height, rows[i].num, rows[i].den, rows[i].rate);
        EXPECT_EQ(cs->IsWidescreen(), rows[i].widescreen);
        const char* name = BuiltInStandardName(i);
        const char* label = BuiltInStandardLabel(i);
        EXPECT_STREQ(name ? name : "", rows[i].name ? rows[i].name : "");
        EXPECT_STREQ(label ? label : "", rows[i].label ? rows[i].label : "");
    }
    EXPECT_FALSE(BuiltInStandard(-1));
    EXPECT_FALSE(BuiltInStandard(kBuiltInStandardCount));
    EXPECT_EQ(BuiltInStandardName(99), nullptr);

    EXPECT_TRUE(NTSC601.IsEqual(*BuiltInStandard(0)));
    EXPECT_TRUE(PAL_16x9.IsEqual(*BuiltInStandard(3)));
    EXPECT_TRUE(HD720P_60M.IsEqual(*BuiltInStandard(9)));
    EXPECT_TRUE(HD1080_24PSF.IsEqual(*BuiltInStandard(19)));
    EXPECT_TRUE(WEBTVMSTV.IsEqual(*BuiltInStandard(23)));
    // Progressive 30 and interlaced 60 hold the same record.
    EXPECT_TRUE(BuiltInStandard(5)->IsEqual(*BuiltInStandard(17)));
}

TEST(VideoStandardTest, ForSize)
{
    struct Case
    {
        int width, height;
        int num, den;
        float rate;
    };
    const Case cases[] = {
        {720, 486, 9, 10, 29.97f},     // NTSC601, number 0
        {720, 576, 1067, 1000, 25},    // PAL601, number 1
        {1920, 1080, 1, 1, 29.97f},    // HD1080I_60M, not 30 or 25
        {1280, 720, 1, 1, 59.94f},     // HD720P_60M
        {2048, 1556, 1, 1, 24},
        {3840, 2160, 1, 1, 24},
        {1024, 768, 1, 1, 29.97f},     // no built-in standard
        {0, 0, 1, 1, 29.97f},
        {-5, 10, 1, 1, 29.97f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ExpectStandard(CS::ForSize(c.width, c.height), c.width, c.height, c.num, c.den, c.rate);
    }
}

TEST(VideoStandardTest, StandardNumbers)
{
    struct Case
    {
        int number;
        bool known;
        int width, height;
        bool hd, sd;
    };
    const CS user(800, 600, 1, 1, 0, 0, 25.0f);
    const Case cases[] = {
        {0, true, 720, 486, false, true},   {1, true, 720, 576, false, true},
        {2, true, 1920, 1080, true, false}, {3, true, 1280, 720, true, false},
        {4, true, 2048, 1556, true, false}, {5, true, 3840, 2160, true, false},
        {6, true, 800, 600, false, false},  {7, true, 720, 486, false, true},
        {8, true, 720, 576, false, true},   {9, false, -1, -1, false, false},
        {-1, false, -1, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        int width = -1, height = -1;
        EXPECT_EQ(GetStandardNumberSize(c.number, width, height, &user), c.known);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(IsHDStandardNumber(c.number), c.hd);
        EXPECT_EQ(IsSDStandardNumber(c.number), c.sd);
    }
}

TEST(VideoStandardTest, UserResolution)
{
    const CS initial = CS_USER();
    ExpectStandard(initial, 640, 486, 1, 1, 29.97f);
    SetCS_USER(1440, 1080, 50.0f);
    ExpectStandard(CS_USER(), 1440, 1080, 1, 1, 50.0f);
    ExpectStandard(*BuiltInStandard(kUserStandardRow), 1440, 1080, 1, 1, 50.0f);
    int width = 0, height = 0;
    ASSERT_TRUE(GetStandardNumberSize(6, width, height));
    EXPECT_EQ(width, 1440);
    SetCS_USER(initial.width, initial.height, initial.frameRate);
}

TEST(VideoStandardTest, IsEqualAndMatches)
{
    EXPECT_FALSE(NTSC601.IsEqual(NTSC_16x9)); // aspects differ
    const CS ninetenths(720, 486, 9, 10, 0, 0, 29.97f);
    const CS ninetyHundredths(720, 486, 90, 100, 0, 0, 29.97f);
    EXPECT_TRUE(ninetenths.IsEqual(ninetyHundredths));
    EXPECT_EQ(ninetenths.Matches(&ninetyHundredths), 1);
    EXPECT_EQ(ninetenths.Matches(nullptr), 0);

    CS moved = ninetenths;
    moved.originX = 8;
    EXPECT_FALSE(moved.IsEqual(ninetenths));
    CS faster = ninetenths;
    faster.SetFrameRate(30.0f);
    EXPECT_FALSE(faster.IsEqual(ninetenths));
    CS zeroDenominator = ninetenths;
    zeroDenominator.aspectDenominator = 0;
    EXPECT_FALSE(zeroDenominator.IsEqual(ninetenths)); // no crash, no match
}

TEST(VideoStandardTest, SetPixelAspectReducesToTheFewestPlaces)
{
    struct Case
    {
        double aspect;
        int num, den;
    };
    const Case cases[] = {
        {0.9, 9, 10},
        {1.0667, 10667, 10000},
        {1.0, 1, 1},
        {0.8889, 8889, 10000},
        {1.5, 15, 10},
        {1.067, 1067, 1000},
        {1.422, 1422, 1000},
        {4.0 / 3.0, 133333, 100000},
        {1.000004, 1, 1},       // rounds to 1.00000
        {0.000004, 0, 1},
        {-0.9, -9, 10},
        {2.0e9, 2000000000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        CS cs;
        cs.SetPixelAspect(c.aspect);
        EXPECT_EQ(cs.aspectNumerator, c.num);
        EXPECT_EQ(cs.aspectDenominator, c.den);
    }
    // Values without a 32-bit fraction leave the aspect as it was.
    for (double bad : {3.0e9, std::numeric_limits<double>::infinity(), std::nan("")}) {
        CS cs(720, 486, 9, 10, 0, 0, 29.97f);
        cs.SetPixelAspect(bad);
        EXPECT_EQ(cs.aspectNumerator, 9);
        EXPECT_EQ(cs.aspectDenominator, 10);
    }
    // The constructor with a decimal aspect reduces the same way.
    const CS pal(720, 576, 1.067, 25.0f);
    EXPECT_TRUE(pal.IsEqual(PAL601));
}

TEST(VideoStandardTest, DisplayAspect)
{
    EXPECT_DOUBLE_EQ(PAL601.GetDisplayAspect(), 1.067 * 720 / 576); // 1.33375
    EXPECT_DOUBLE_EQ(HD1080I_60M.GetDisplayAspect(), 1920.0 / 1080);
    CS flat(720, 0, 1, 1, 0, 0, 25.0f);
    EXPECT_EQ(flat.GetDisplayAspect(), 0.0);
    CS noDenominator(720, 576, 1, 0, 0, 0, 25.0f);
    EXPECT_EQ(noDenominator.GetDisplayAspect(), 0.0);
    EXPECT_EQ(flat.SetWidth(1024), 1024);
    EXPECT_EQ(flat.SetHeight(768), 768);
}

TEST(StandardFitTest, FitsAndCentres)
{
    const CS square576(720, 576, 1, 1, 0, 0, 25.0f);
    const CS hd(1920, 1080, 1, 1, 0, 0, 25.0f);

    const CStandardFit keep(square576, hd, true);
    EXPECT_FLOAT_EQ(keep.scaleX, 1.875f); // 1350 x 1080, bars left and right
    EXPECT_FLOAT_EQ(keep.scaleY, 1.875f);
    EXPECT_EQ(keep.offsetX, 285);
    EXPECT_EQ(keep.offsetY, 0);

    const CStandardFit stretch(square576, hd, false);
    EXPECT_FLOAT_EQ(stretch.scaleX, 1920.0f / 720);
    EXPECT_FLOAT_EQ(stretch.scaleY, 1080.0f / 576);
    EXPECT_EQ(stretch.offsetX, 0);

    // A 2:1 pixel aspect doubles the picture's width on square pixels.
    const CS wide(100, 100, 2, 1, 0, 0, 25.0f);
    const CS target(400, 400, 1, 1, 0, 0, 25.0f);
    const CStandardFit doubled(wide, target, true);
    EXPECT_FLOAT_EQ(doubled.scaleX, 4.0f); // 400 x 200, bars above and below
    EXPECT_FLOAT_EQ(doubled.scaleY, 2.0f);
    EXPECT_EQ(doubled.offsetX, 0);
    EXPECT_EQ(doubled.offsetY, 100);
    float w = 10, h = 10;
    doubled.ScaleSize(w, h);
    EXPECT_FLOAT_EQ(w, 40.0f);
    EXPECT_FLOAT_EQ(h, 20.0f);

    // Nothing to fit: scales and offsets 0.
    const CStandardFit empty(CS(0, 0, 1, 1, 0, 0, 25.0f), hd, true);
    EXPECT_EQ(empty.scaleX, 0.0f);
    EXPECT_EQ(empty.offsetX, 0);
    const CStandardFit noAspect(CS(720, 576, 0, 1, 0, 0, 25.0f), hd, true);
    EXPECT_EQ(noAspect.scaleY, 0.0f);
}

TEST(StandardHelpersTest, FitImageSize)
{
    float out[3] = {-1, -1, -1};
    const float size[2] = {720.7f, 576.0f}; // the source raster is truncated to 720
    const int aspect[2] = {1, 1};
    FitImageSize(out, HD1080I_50, size, aspect);
    EXPECT_FLOAT_EQ(out[0], 1.875f * 720.7f);
    EXPECT_FLOAT_EQ(out[1], 1080.0f);
    EXPECT_EQ(out[2], 0.0f);
}

TEST(StandardHelpersTest, AlignExtent)
{
    const float container[3] = {100, 50, 10};
    const float extent[3] = {40, 20, 4};
    struct Case
    {
        unsigned flags;
        float x, y, z;
    };
    const Case cases[] = {
        {0, -1, -1, -1}, // no flags: the out values stay
        {kAlignLeft | kAlignBottom | kAlignFront, 0, 0, 0},
        {kAlignCentreX | kAlignCentreY | kAlignCentreZ, 30, 15, 3},
        {kAlignRight | kAlignTop | kAlignBack, 60, 30, 6},
        {kAlignLeft | kAlignRight, 0, -1, -1}, // start wins
        {kAlignCentreY | kAlignTop, -1, 15, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        float out[3] = {-1, -1, -1};
        EXPECT_TRUE(AlignExtent(c.flags, container, extent, out));
        EXPECT_EQ(out[0], c.x);
        EXPECT_EQ(out[1], c.y);
        EXPECT_EQ(out[2], c.z);
    }
    const float tooTall[3] = {40, 60, 4};
    float out[3] = {};
    EXPECT_FALSE(AlignExtent(kAlignCentreY, container, tooTall, out));
    EXPECT_EQ(out[1], -5.0f);
}

TEST(StandardHelpersTest, SafeFmodAndWriteRegistryString)
{
    EXPECT_DOUBLE_EQ(SafeFmod(7.5, 2.0), 1.5);
    EXPECT_DOUBLE_EQ(SafeFmod(-7.5, 2.0), -1.5);
    EXPECT_TRUE(std::isnan(SafeFmod(1.0, 0.0)));

    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("standards.reg"));
    EXPECT_TRUE(WriteRegistryString(store, "Canvas\\Standards", "Name", "Caf\xe9"));
    EXPECT_EQ(store.GetString("Canvas\\Standards", "Name"), QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_FALSE(WriteRegistryString(store, "Canvas", nullptr, "x"));
}

} // namespace
