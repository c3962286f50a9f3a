// The canvas view's font list over the process's glyph font cache: the
// pending request is consumed by one lookup, a face the cache cannot make
// is named, equal fonts are held once, and a current font of the same face
// is kept when another one of that face is offered.

#include "views/ViewFontList.h"

#include "core/types/FontData.h"
#include "platform/services/ServiceSlot.h"
#include "text/fonts/GlyphFontCache.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orvia::test {
namespace {

using views::ViewFontList;

LogFontA FontListFont(const char* face, int32_t weight)
{
    LogFontA font;
    font.lfHeight = -40;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

TEST(ViewFontList, APendingRequestIsConsumedByOneLookupAndAMissingFaceIsNamed)
{
    CGlyphFontCache& cache = ServiceOrDefault<CGlyphFontCache>();
    ViewFontList list;
    QString missing;
    EXPECT_EQ(list.CreatePending(ViewFontList::kPendingRealise, &missing), nullptr) << "nothing pending";
    EXPECT_TRUE(missing.isEmpty());

    list.SetPending(FontListFont("DejaVu Sans", 400));
    CFontData* data = list.TakePendingFontData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(list.IsPending());
    cache.ReleaseCachedFont(data);

    list.SetPending(FontListFont("No Such Face Anywhere", 400));
    EXPECT_EQ(list.CreatePending(ViewFontList::kPendingRealiseBold, &missing), nullptr);
    EXPECT_EQ(missing, QStringLiteral("No Such Face Anywhere"));
    EXPECT_FALSE(list.IsPending()) << "consumed even when it fails";
    EXPECT_TRUE(list.PendingAsksScalable()) << "bit 0 recorded";
}

TEST(ViewFontList, EqualFontsAreHeldOnceAndACurrentFontOfTheSameFaceIsKept)
{
    CGlyphFontCache& cache = ServiceOrDefault<CGlyphFontCache>();
    CFontData* regular = nullptr;
    {
        ViewFontList list;
        list.SetPending(FontListFont("DejaVu Sans", 700));
        CFontData* bold = list.Keep(list.CreatePending(ViewFontList::kPendingRealise, nullptr));
        ASSERT_NE(bold, nullptr);
        EXPECT_EQ(list.Current(), bold) << "a new font becomes current";
        const int32_t held = cache.FontDataReferences(bold);
        list.SetPending(FontListFont("DejaVu Sans", 700));
        EXPECT_EQ(list.Keep(list.CreatePending(ViewFontList::kPendingRealise, nullptr)), bold);
        EXPECT_EQ(list.Count(), 1u);
        EXPECT_EQ(cache.FontDataReferences(bold), held) << "the second reference went back";

        regular = cache.AcquireFontData(FontListFont("DejaVu Sans", 400));
        ASSERT_NE(regular, nullptr);
        EXPECT_FALSE(list.SetCurrent(regular)) << "the same face keeps the current font";
        EXPECT_EQ(list.Current(), bold);
        CFontData* other = cache.AcquireFontData(FontListFont("DejaVu Serif", 400));
        if (other) {
            EXPECT_TRUE(list.SetCurrent(other));
            EXPECT_EQ(list.Current(), other);
            cache.ReleaseCachedFont(other);
        }
        EXPECT_TRUE(list.SetCurrent(nullptr));
        EXPECT_EQ(list.Current(), nullptr);
    }
    // The list gave its references back: only ours is left.
    EXPECT_EQ(cache.FontDataReferences(regular), 1);
    cache.ReleaseCachedFont(regular);
}

} // namespace
} // namespace orvia::test
