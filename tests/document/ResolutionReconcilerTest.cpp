// The standard a stored canvas takes on the output it is read into.

#include "document/message/ResolutionReconciler.h"

#include <gtest/gtest.h>

namespace orvia {
namespace {

TEST(ResolutionReconciler, StoredCanvasesTakeTheAspectAndRateOfTheOutputAsTheRulesSay)
{
    struct Case
    {
        const char* name;
        CS file;
        CS output;
        double aspect;
        float rate;
        uint32_t changeWord;
    } cases[] = {
        {"SD 0.9 on SD 1.2", CS(720, 486, 0.9, 29.97f), CS(720, 486, 1.2, 29.97f), 1.2, 29.97f, 2},
        {"SD 0.9 on HD", CS(720, 486, 0.9, 29.97f), CS(1920, 1080, 1.0, 29.97f), 1.2, 29.97f, 6},
        {"HD on PAL 1.067", CS(1920, 1080, 1.0, 25.0f), CS(720, 576, 1.067, 25.0f), 0.75, 25.0f, 6},
        {"HD on PAL 1.422", CS(1920, 1080, 1.0, 25.0f), CS(720, 576, 1.422, 25.0f), 1.0, 25.0f, 4},
        {"same standard", CS(720, 576, 1.067, 25.0f), CS(720, 576, 1.067, 25.0f), 1.067, 25.0f, 0},
        {"29.97 on 25", CS(720, 576, 1.067, 29.97f), CS(720, 576, 1.067, 25.0f), 1.067, 25.0f, 1},
        {"1080 on 720", CS(1920, 1080, 1.0, 29.97f), CS(1280, 720, 1.0, 29.97f), 1.0, 29.97f, 4},
        {"720 on 1080", CS(1280, 720, 1.0, 29.97f), CS(1920, 1080, 1.0, 29.97f), 1.0, 29.97f, 4},
        {"PAL on HD", CS(720, 576, 1.067, 25.0f), CS(1920, 1080, 1.0, 25.0f), 1.422, 25.0f, 6},
        {"SD 1.2 on HD same size", CS(1920, 1080, 1.2, 29.97f), CS(1920, 1080, 1.0, 29.97f), 0.9, 29.97f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReconciledStandard result = ReconcileResolution(c.file, c.output, true);
        EXPECT_EQ(result.standard.width, c.file.width);
        EXPECT_EQ(result.standard.height, c.file.height);
        EXPECT_NEAR(result.standard.GetPixelAspect(), c.aspect, 1e-3);
        EXPECT_FLOAT_EQ(result.standard.frameRate, c.rate);
        EXPECT_EQ(result.changeWord, c.changeWord);
    }
}

TEST(ResolutionReconciler, ARateChangeCarriesTheRatioThatRetimesTheScene)
{
    const ReconciledStandard result =
        ReconcileResolution(CS(720, 486, 0.9, 29.97f), CS(720, 486, 0.9, 25.0f), true);
    EXPECT_EQ(result.changeWord, 1u);
    EXPECT_NEAR(result.rateRatio, 25.0 / 29.97, 1e-6);
}

TEST(ResolutionReconciler, WithoutAutomaticConversionTheFileKeepsItsOwnStandard)
{
    const ReconciledStandard result =
        ReconcileResolution(CS(720, 486, 0.9, 29.97f), CS(1920, 1080, 1.0, 25.0f), false);
    EXPECT_EQ(result.changeWord, 0u);
    EXPECT_EQ(result.standard.width, 720);
    EXPECT_NEAR(result.standard.GetPixelAspect(), 0.9, 1e-9);
    EXPECT_FLOAT_EQ(result.standard.frameRate, 29.97f);
    EXPECT_EQ(result.rateRatio, 1.0);
}

} // namespace
} // namespace orvia
