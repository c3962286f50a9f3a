// The effects boards' YUVA output on the GPU: the picture drawn through
// "Shaders/TranscodeYuva.frag" gives the CPU conversion's values for
// standard and high definition, keeps the key, and refuses an empty picture.

#include "EglTestSupport.h"

#include "gl/GlewContext.h"
#include "output/compositor/YuvaTranscode.h"
#include "output/effectsboard/YuvaTranscodeShader.h"
#include "platform/egl/GLHeaders.h"

#include <array>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class EffectsBoardTranscodeTest : public orvia::test::EglFixture
{
};

TEST_F(EffectsBoardTranscodeTest, ShaderGivesTheCpuConversion)
{
    constexpr int32_t kWidth = 8;
    constexpr int32_t kHdHeight = 600;
    ORVIA_START_GL_OR_SKIP(kWidth, kHdHeight);
    CGlewContext tables;
    ASSERT_TRUE(tables.MakeCurrent(true));
    const std::array<std::array<int, 4>, 5> colours = {{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                                        {255, 255, 255, 255}, {40, 120, 200, 77}}};
    // Standard definition, then high definition (more than 576 lines): each its own matrix.
    for (const int32_t height : {8, kHdHeight}) {
        orvia::CYuvaTranscodeShader shader;
        ASSERT_TRUE(shader.Prepare(kWidth, height, false));
        for (const auto& colour : colours) {
            SCOPED_TRACE(testing::Message() << "height " << height << " colour " << colour[0] << "," << colour[1] << ","
                                            << colour[2] << "," << colour[3]);
            glViewport(0, 0, kWidth, height);
            glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ASSERT_TRUE(shader.Transcode(kWidth, height));
            std::array<uint8_t, 4> pixel{};
            glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
            const orvia::CYuvaTranscode::Yuva expected = orvia::CYuvaTranscode::Convert(
                static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]), static_cast<uint8_t>(colour[2]),
                static_cast<uint8_t>(colour[3]), height);
            EXPECT_LE(std::abs(pixel[0] - expected.y), 1);
            EXPECT_LE(std::abs(pixel[1] - expected.cb), 1);
            EXPECT_LE(std::abs(pixel[2] - expected.cr), 1);
            EXPECT_EQ(pixel[3], expected.a);
        }
    }
}

TEST_F(EffectsBoardTranscodeTest, HighDefinitionUsesItsOwnMatrix)
{
    ORVIA_START_GL_OR_SKIP(8, 8);
    CGlewContext tables;
    ASSERT_TRUE(tables.MakeCurrent(true));
    EXPECT_NE(orvia::CYuvaTranscode::Convert(255, 0, 0, 255, 1080).y, orvia::CYuvaTranscode::Convert(255, 0, 0, 255, 486).y);
    orvia::CYuvaTranscodeShader shader;
    EXPECT_FALSE(shader.Transcode(8, 8)) << "not prepared";
    ASSERT_TRUE(shader.Prepare(8, 8, false));
    EXPECT_FALSE(shader.Transcode(0, 8));
    EXPECT_FALSE(shader.Prepare(0, 8, true));
    EXPECT_FALSE(shader.IsPrepared());
}

} // namespace
