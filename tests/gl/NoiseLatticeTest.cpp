// The value-noise lattice: its values, the cubic kernel, smooth sampling
// that is exact at lattice points and periodic, the 3D textures' texels as
// its samples, and the textures built from it on a real context.

#include "GLContextTestSupport.h"

#include "gl/GLFunctionTable.h"
#include "gl/math/CubicInterpolation.h"
#include "gl/math/NoiseLattice.h"
#include "platform/egl/ScopedContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(CubicWeightTest, OneAtZeroAndZeroAtTheOtherKnots)
{
    for (const float a : {-0.5f, -0.75f, -1.0f, 0.3f}) {
        EXPECT_FLOAT_EQ(CubicWeight(0.0f, a), 1.0f) << a;
        EXPECT_NEAR(CubicWeight(1.0f, a), 0.0f, 1e-6f) << a;
        EXPECT_NEAR(CubicWeight(2.0f, a), 0.0f, 1e-6f) << a;
        EXPECT_EQ(CubicWeight(-0.5f, a), 0.0f) << a;
        EXPECT_EQ(CubicWeight(2.5f, a), 0.0f) << a;
    }
    // The written-out kernel of a = -1 agrees with the general one.
    const float p[4] = {0.3f, -0.7f, 0.9f, 0.1f};
    for (const float t : {0.0f, 0.25f, 0.5f, 0.9f}) {
        const float general = CubicWeight(t + 1, -1) * p[0] + CubicWeight(t, -1) * p[1]
                              + CubicWeight(1 - t, -1) * p[2] + CubicWeight(2 - t, -1) * p[3];
        EXPECT_NEAR(CubicInterpolateSharp(t, p), general, 1e-5f) << t;
        EXPECT_FLOAT_EQ(CubicInterpolateArray(t, p), CubicInterpolate(t, p[0], p[1], p[2], p[3]));
    }
    EXPECT_FLOAT_EQ(CubicInterpolate(0.0f, 5, 2, 7, 9), 2.0f);
}

TEST(NoiseLatticeTest, ValuesLieInRangeAndAreTheSameOnEveryMachine)
{
    const CNoiseLattice lattice(32, 32, 32);
    float low = 1.0f;
    float high = -1.0f;
    for (int k = 0; k < 32; ++k) {
        for (int j = 0; j < 32; ++j) {
            for (int i = 0; i < 32; ++i) {
                low = std::min(low, lattice.Lookup3D(i, j, k));
                high = std::max(high, lattice.Lookup3D(i, j, k));
            }
        }
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    // They spread over the range rather than gathering at one end.
    EXPECT_LT(low, -0.99f);
    EXPECT_GT(high, 0.99f);
    // The first values of the fixed 15-bit stream (seed 1: 41, 18467).
    EXPECT_FLOAT_EQ(lattice.Lookup3D(0, 0, 0), 41.0f * (2.0f / 32767.0f) - 1.0f);
    EXPECT_FLOAT_EQ(lattice.Lookup3D(1, 0, 0), 18467.0f * (2.0f / 32767.0f) - 1.0f);
    const CNoiseLattice again(32, 32, 32);
    EXPECT_EQ(again.Lookup3D(5, 6, 7), lattice.Lookup3D(5, 6, 7));
}

TEST(NoiseLatticeTest, IndicesWrapAround)
{
    const CNoiseLattice lattice(2, 2, 2);
    EXPECT_EQ(lattice.Lookup3D(-1, 0, 0), lattice.Lookup3D(1, 0, 0));
    EXPECT_EQ(lattice.Lookup3D(2, 0, 0), lattice.Lookup3D(0, 0, 0));
    EXPECT_EQ(lattice.Lookup3D(0, -1, 2), lattice.Lookup3D(0, 1, 0));
    EXPECT_EQ(lattice.Lookup2D(3, -2), lattice.Lookup3D(1, 0, 0));
}

TEST(NoiseLatticeTest, SamplesAreExactAtLatticePointsInRangeAndPeriodic)
{
    const CNoiseLattice lattice(16, 8, 4);
    for (const auto& [i, j, k] : {std::tuple{0, 0, 0}, std::tuple{3, 5, 1}, std::tuple{-2, 7, -3}}) {
        EXPECT_FLOAT_EQ(lattice.Noise3D(float(i), float(j), float(k)), lattice.Lookup3D(i, j, k));
        EXPECT_FLOAT_EQ(lattice.Noise2D(float(i), float(j)), lattice.Lookup2D(i, j));
    }
    for (float x = -3.0f; x < 3.0f; x += 0.375f) {
        const float y = x * 0.5f + 0.125f;
        const float z = 1.25f - x;
        const float n = lattice.Noise3D(x, y, z);
        EXPECT_GE(n, -1.0f);
        EXPECT_LE(n, 1.0f);
        EXPECT_FLOAT_EQ(lattice.Noise3D(x + 16, y, z), n);
        EXPECT_FLOAT_EQ(lattice.Noise3D(x, y - 8, z), n);
        EXPECT_FLOAT_EQ(lattice.Noise3D(x, y, z + 4), n);
        EXPECT_FLOAT_EQ(lattice.Noise2D(x - 16, y + 8), lattice.Noise2D(x, y));
    }
}

TEST(NoiseLatticeTest, TextureModes)
{
    const CNoiseLattice lattice(16, 16, 16);
    const std::vector<float> signed3 = lattice.BuildTexture3D(4, 4, 4, 1.0f, 1.0f, 0);
    const std::vector<float> absolute = lattice.BuildTexture3D(4, 4, 4, 1.0f, 1.0f, 1);
    const std::vector<float> steps = lattice.BuildTexture3D(4, 4, 4, 1.0f, 2.0f, 3);
    ASSERT_EQ(signed3.size(), 4u * 4 * 4 * 3);
    // Texel (1, 2, 3): x = 0.5, y = 1.5, z = 2.5.
    const size_t at = ((3 * 4 + 2) * 4 + 1) * 3;
    EXPECT_FLOAT_EQ(signed3[at], lattice.Noise3D(0.5f, 1.5f, 2.5f));
    EXPECT_FLOAT_EQ(signed3[at + 1], lattice.Noise3D(0.5f, -1.5f, 2.5f));
    EXPECT_FLOAT_EQ(signed3[at + 2], lattice.Noise3D(0.5f, 1.5f, -2.5f));
    EXPECT_FLOAT_EQ(absolute[at], std::fabs(signed3[at]));
    EXPECT_FLOAT_EQ(steps[at], lattice.Lookup3D(0, 1, 2) * 2.0f);
    EXPECT_FLOAT_EQ(steps[at + 1], lattice.Lookup3D(0, -1, 2) * 2.0f);

    ::testing::internal::CaptureStderr();
    const std::vector<float> unknown = lattice.BuildTexture3D(4, 4, 4, 1.0f, 1.0f, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Noise mode not supported\n");
    ASSERT_EQ(unknown.size(), signed3.size());
    EXPECT_TRUE(std::all_of(unknown.begin(), unknown.end(), [](float v) { return v == 0.0f; }));

    const std::vector<uint8_t> luminance = lattice.BuildLuminanceTexture3D(4, 4, 4, 1.0f, 1.0f, 0);
    ASSERT_EQ(luminance.size(), 64u);
    EXPECT_EQ(luminance[at / 3], static_cast<uint8_t>((signed3[at] + 1.0f) * 0.5f * 255.0f));
    const std::vector<uint8_t> radial = lattice.BuildLuminanceTexture3D(4, 4, 1, 1.0f, 1.0f, 4);
    EXPECT_EQ(radial[2 * 4 + 2], 0);  // the centre
    EXPECT_GT(radial[0], radial[1 * 4 + 1]);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(lattice.BuildLuminanceTexture3D(4, 4, 4, 1.0f, 1.0f, 5).empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Noise mode not supported\n");
}

// The texture is built axis by axis; every texel is still exactly the
// sample Noise3D gives at its place, for textures smaller and larger than
// the lattice, lattices of unequal sides and scales that put texels between
// lattice points.
TEST(NoiseLatticeTest, EveryTexelIsTheSampleAtItsPlace)
{
    struct Case
    {
        int lattice[3];
        int texture[3];
        float scale;
    };
    const Case cases[] = {
        {{32, 32, 32}, {64, 64, 64}, 1.0f},
        {{8, 16, 4}, {5, 7, 9}, 1.0f},
        {{16, 8, 8}, {12, 10, 6}, 2.5f},
        {{4, 4, 4}, {6, 6, 6}, -0.75f},
    };
    for (const Case& c : cases) {
        const CNoiseLattice lattice(c.lattice[0], c.lattice[1], c.lattice[2]);
        const int w = c.texture[0];
        const int h = c.texture[1];
        const int d = c.texture[2];
        const std::vector<float> signed3 = lattice.BuildTexture3D(w, h, d, c.scale, 1.0f, 0);
        const std::vector<float> absolute = lattice.BuildTexture3D(w, h, d, c.scale, 1.0f, 1);
        ASSERT_EQ(signed3.size(), static_cast<size_t>(w) * h * d * 3);
        size_t mismatches = 0;
        size_t at = 0;
        for (int k = 0; k < d; ++k) {
            const float z = static_cast<float>(k) / c.scale - 0.5f;
            for (int j = 0; j < h; ++j) {
                const float y = static_cast<float>(j) / c.scale - 0.5f;
                for (int i = 0; i < w; ++i, at += 3) {
                    const float x = static_cast<float>(i) / c.scale - 0.5f;
                    const float expected[3] = {lattice.Noise3D(x, y, z), lattice.Noise3D(x, -y, z),
                                               lattice.Noise3D(x, y, -z)};
                    for (int n = 0; n < 3; ++n) {
                        mismatches += signed3[at + n] != expected[n] ? 1 : 0;
                        mismatches += absolute[at + n] != std::fabs(expected[n]) ? 1 : 0;
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << "lattice " << c.lattice[0] << "x" << c.lattice[1] << "x" << c.lattice[2]
                                  << ", texture " << w << "x" << h << "x" << d << ", scale " << c.scale;
    }
}

TEST(NoiseLatticeTest, UnusableSizesAndScalesBuildNothing)
{
    const CNoiseLattice lattice(4, 4, 4);
    EXPECT_TRUE(lattice.BuildTexture3D(0, 4, 4, 1.0f, 1.0f, 0).empty());
    EXPECT_TRUE(lattice.BuildTexture3D(4, -1, 4, 1.0f, 1.0f, 0).empty());
    EXPECT_TRUE(lattice.BuildTexture3D(4, 4, 4, 0.0f, 1.0f, 0).empty());
    EXPECT_TRUE(lattice.BuildTexture3D(4, 4, 4, std::nanf(""), 1.0f, 0).empty());
    EXPECT_TRUE(lattice.BuildTexture3D(4, 4, 4, 1e-12f, 1.0f, 3).empty());
    EXPECT_TRUE(lattice.BuildLuminanceTexture3D(4, 4, 4, 1.0f, 1e30f, 0).size() == 64u);
}

class NoiseTextureTest : public orvia::test::TargetContextTest
{
protected:
    NoiseTextureTest() : TargetContextTest(16, 16, "noise texture test") {}
};

TEST_F(NoiseTextureTest, UploadsSignedAndLuminanceTextures)
{
    orvia::ScopedContext scope(m_context.get());
    glewSetContext(CGLFunctionTable::Load());
    const CNoiseLattice lattice(16, 16, 16);

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_3D, name);
    ASSERT_TRUE(lattice.MakeTexture3D(8, 8, 8, 1.0f, 1.0f, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
    std::vector<float> back(8 * 8 * 8 * 3, 5.0f);
    glGetTexImage(GL_TEXTURE_3D, 0, GL_RGB, GL_FLOAT, back.data());
    const std::vector<float> texels = lattice.BuildTexture3D(8, 8, 8, 1.0f, 1.0f, 0);
    bool negative = false;
    for (size_t i = 0; i < texels.size(); ++i) {
        ASSERT_NEAR(back[i], texels[i], 1.0f / 100.0f) << i;
        negative = negative || back[i] < -0.05f;
    }
    EXPECT_TRUE(negative) << "the texture keeps the sign";
    glDeleteTextures(1, &name);

    const GLuint luminance = lattice.MakeLuminanceTexture3D(4, 4, 4, 1.0f, 1.0f, 1);
    ASSERT_NE(luminance, 0u);
    std::vector<uint8_t> bytes(64, 7);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_3D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, bytes.data());
    EXPECT_EQ(bytes, lattice.BuildLuminanceTexture3D(4, 4, 4, 1.0f, 1.0f, 1));
    glDeleteTextures(1, &luminance);
    EXPECT_EQ(lattice.MakeLuminanceTexture3D(4, 4, 4, 1.0f, 1.0f, 9), 0u);
    glewSetContext(nullptr);
}

} // namespace
