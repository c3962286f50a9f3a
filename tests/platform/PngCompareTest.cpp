// Comparing rendered frames with references.

#include "platform/egl/ImageCompare.h"
#include "platform/egl/PngFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvia::test {
namespace {

constexpr uint32_t kGrey = 0x808080FFu;

Image Plain(int width, int height, uint32_t rgba)
{
    Image image(width, height);
    image.Fill(rgba);
    return image;
}

struct CompareCase
{
    const char* name;
    std::function<void(Image*)> change;   // applied to a copy of the 8 x 6 grey reference
    int tolerance;
    size_t differing;
    int maxDifference;
};

class PngCompareTest : public ::testing::TestWithParam<CompareCase>
{
};

TEST_P(PngCompareTest, CountsPixelsBeyondTheTolerance)
{
    const CompareCase& c = GetParam();
    const Image expected = Plain(8, 6, kGrey);
    Image actual = expected;
    c.change(&actual);
    Image diff;
    const ImageDifference result = CompareImages(actual, expected, c.tolerance, &diff);
    EXPECT_FALSE(result.sizeMismatch);
    EXPECT_EQ(result.differingPixels, c.differing);
    EXPECT_EQ(result.maxChannelDifference, c.maxDifference);
    EXPECT_EQ(result.Matches(), c.differing == 0);
    EXPECT_EQ(diff.IsEmpty(), c.differing == 0) << "the difference picture comes with a failure only";
}

INSTANTIATE_TEST_SUITE_P(
    PngCases, PngCompareTest,
    ::testing::Values(
        CompareCase{"identical", [](Image*) {}, 0, 0, 0},
        CompareCase{"within_tolerance", [](Image* i) { i->SetPixelRGBA(3, 2, 0x828080FFu); }, 2, 0, 2},
        CompareCase{"beyond_tolerance", [](Image* i) { i->SetPixelRGBA(3, 2, 0x838080FFu); }, 2, 1, 3},
        CompareCase{"below_counts_too", [](Image* i) { i->SetPixelRGBA(0, 0, 0x807A80FFu); }, 2, 1, 6},
        CompareCase{"alpha_counts", [](Image* i) { i->SetPixelRGBA(7, 5, 0x80808000u); }, 10, 1, 255},
        CompareCase{"several", [](Image* i) {
                        i->SetPixelRGBA(0, 0, kGrey + 0x10000000u);
                        i->SetPixelRGBA(1, 0, kGrey + 0x00200000u);
                        i->SetPixelRGBA(2, 5, kGrey + 0x00000100u);   // within
                    }, 4, 2, 32},
        CompareCase{"all", [](Image* i) { i->Fill(0x000000FFu); }, 127, 48, 128}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngCompareImagesTest, MarksDifferencesInRed)
{
    const Image expected = Plain(4, 3, 0xFFFFFFFFu);
    Image actual = expected;
    actual.SetPixelRGBA(2, 1, 0x000000FFu);
    Image diff;
    CompareImages(actual, expected, 0, &diff);
    ASSERT_EQ(diff.width, 4);
    ASSERT_EQ(diff.height, 3);
    EXPECT_EQ(diff.PixelRGBA(2, 1), 0xFF0000FFu);
    EXPECT_EQ(diff.PixelRGBA(0, 0), 0x3F3F3FFFu);   // white dimmed to a quarter
}

TEST(PngCompareImagesTest, SizesMustAgree)
{
    Image diff = Plain(1, 1, kGrey);
    const ImageDifference result = CompareImages(Plain(4, 4, kGrey), Plain(4, 5, kGrey), 255, &diff);
    EXPECT_TRUE(result.sizeMismatch);
    EXPECT_FALSE(result.Matches());
    EXPECT_TRUE(diff.IsEmpty());
    EXPECT_TRUE(CompareImages(Image(), Image(), 0).Matches());
    EXPECT_FALSE(CompareImages(Plain(2, 2, kGrey), Image(), 0).Matches());
}

TEST(PngCompareImagesTest, StrideDoesNotMatter)
{
    Image padded(3, 2);
    padded.stride = 20;
    padded.pixels.assign(40, 0x55);   // the padding bytes differ from the picture
    padded.Fill(kGrey);
    EXPECT_TRUE(CompareImages(padded, Plain(3, 2, kGrey), 0).Matches());
}

TEST(PngCompareImagesTest, ComparesWithAReferenceFileAndWritesTheDifference)
{
    TempDir dir;
    ASSERT_TRUE(WritePng(dir.file("reference.png"), Plain(5, 5, kGrey)));
    Image actual = Plain(5, 5, kGrey);

    std::optional<ImageDifference> same =
        CompareImageWithPng(actual, dir.file("reference.png"), 0, dir.file("same.png"));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->Matches());
    EXPECT_FALSE(ReadPng(dir.file("same.png"))) << "no difference picture for a match";

    actual.SetPixelRGBA(4, 0, 0x00FF00FFu);
    std::optional<ImageDifference> changed =
        CompareImageWithPng(actual, dir.file("reference.png"), 0, dir.file("changed.png"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->differingPixels, 1u);
    std::optional<Image> diff = ReadPng(dir.file("changed.png"));
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->PixelRGBA(4, 0), 0xFF0000FFu);

    std::string error;
    EXPECT_FALSE(CompareImageWithPng(actual, dir.file("absent.png"), 0, "", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace orvia::test
