// A short text rasterised from the glyph cache's bitmaps, compared with the
// reference picture tests/data/text/render_sample.png.
//
// To make the reference again (after a deliberate change), run this test with
// ORVIA_WRITE_TEXT_REFERENCE=1 and look at the picture before committing it.

#include "platform/egl/ImageCompare.h"
#include "platform/egl/PngFile.h"
#include "text/richtext/ParagraphRasterizer.h"
#include "text/richtext/RichTextPara.h"

#include "TextTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvia {
namespace {

const std::string kReference = orvia::test::testDataDir() + "/text/render_sample.png";

CRichTextPara SamplePara()
{
    CRichTextPara para(QString::fromUtf16(u"Orvia Ωμέγα Жж مرحبا שלום 123 fi"), test::FormatOf("DejaVu Sans", 24));
    para.Layout(0.0, &test::LayoutCache());
    return para;
}

TEST(TextRender, SampleMatchesReference)
{
    const CRichTextPara para = SamplePara();
    ASSERT_TRUE(para.IsLaidOut());
    const CoverageImage coverage = RasterizeParagraph(para, 600, 48, 4.0, 4.0, &test::LayoutCache());
    const Image picture = CoverageToImage(coverage);
    if (std::getenv("ORVIA_WRITE_TEXT_REFERENCE")) {
        std::string error;
        ASSERT_TRUE(WritePng(kReference, picture, &error)) << error;
    }
    test::TempDir dir;
    std::string error;
    const auto difference = CompareImageWithPng(picture, kReference, 2, dir.file("difference.png"), &error);
    ASSERT_TRUE(difference.has_value()) << error;
    EXPECT_TRUE(difference->Matches()) << difference->differingPixels << " pixels differ, at most by "
                                       << difference->maxChannelDifference;
}

TEST(TextRender, HiddenGlyphsAndEdgesAreLeftOut)
{
    CRichTextPara para = SamplePara();
    auto total = [](const CoverageImage& image) {
        uint64_t sum = 0;
        for (uint8_t v : image.pixels)
            sum += v;
        return sum;
    };
    const uint64_t all = total(RasterizeParagraph(para, 600, 48, 4.0, 4.0, &test::LayoutCache()));
    para.GetGlyph(0)->SetHidden(1, true);
    EXPECT_LT(total(RasterizeParagraph(para, 600, 48, 4.0, 4.0, &test::LayoutCache())), all);
    // Glyphs outside the picture are cut, never written past it.
    EXPECT_EQ(total(RasterizeParagraph(para, 600, 48, -2000.0, 4.0, &test::LayoutCache())), 0u);
    EXPECT_TRUE(RasterizeParagraph(para, 0, 10, 0.0, 0.0, &test::LayoutCache()).pixels.empty());
}

} // namespace
} // namespace orvia
