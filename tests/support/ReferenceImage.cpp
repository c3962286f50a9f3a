#include "support/ReferenceImage.h"
#include "support/TempDir.h"

#include "platform/egl/FrameReadback.h"
#include "platform/egl/ImageCompare.h"
#include "platform/egl/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace orvia::test {

void ExpectImageMatchesReference(const orvia::Image& image, const std::string& reference, int tolerance)
{
    std::string error;
    const std::string path = testDataDir() + "/" + reference + ".png";
    if (std::getenv("ORVIA_UPDATE_REFERENCES")) {
        ASSERT_TRUE(orvia::WritePng(path, image, &error)) << error;
    }
    std::string flat = reference;
    std::replace(flat.begin(), flat.end(), '/', '_');
    const std::string diff = buildDir() + "/" + flat + "_diff.png";
    const auto difference = orvia::CompareImageWithPng(image, path, tolerance, diff, &error);
    ASSERT_TRUE(difference.has_value()) << error;
    EXPECT_TRUE(difference->Matches()) << difference->differingPixels << " pixels differ (largest "
                                       << difference->maxChannelDifference << "); see " << diff;
}

void ExpectSurfaceMatchesReference(const std::string& reference, int tolerance)
{
    orvia::Image image;
    std::string error;
    ASSERT_TRUE(orvia::FrameReadback::ReadSurface(&image, &error)) << error;
    ExpectImageMatchesReference(image, reference, tolerance);
}

} // namespace orvia::test
