// The small shared routines beside the model code: the field imported
// animation is evaluated at, and the vector and bounds routines.

#include "models3d/mesh/GeometryVectors.h"
#include "models3d/primitive/FrameBufferField.h"
#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

TEST(SmallRoutines, TheFieldComesSecondInTimeAsTwo)
{
    EXPECT_EQ(orvia::GetFrameBufferField(nullptr), 0);
    orvia::test::FakeSceneOutput output;
    const struct
    {
        bool fieldOneFirst;
        int32_t field;
        int32_t evaluated;
    } cases[] = {
        {false, 0, 0}, {false, 1, 2}, {false, 2, 1}, {true, 0, 0}, {true, 1, 1}, {true, 2, 2},
    };
    for (const auto& c : cases) {
        output.fieldOneFirst = c.fieldOneFirst;
        output.currentField = c.field;
        EXPECT_EQ(orvia::GetFrameBufferField(&output), c.evaluated)
            << "field " << c.field << ", field one first " << c.fieldOneFirst;
    }
}

TEST(SmallRoutines, VectorsAndBounds)
{
    const float a[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    const float b[4] = {0.5f, 0.25f, -1.0f, 2.0f};
    float out[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_EQ(orvia::Vec3Add(a, b, out), out);
    EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}), (std::array{1.5f, 2.25f, 2.0f, 9.0f}))
        << "three components only";
    orvia::Vec3Scale(a, 0.5f, out);
    EXPECT_EQ((std::array{out[0], out[1], out[2]}), (std::array{0.5f, 1.0f, 1.5f}));
    orvia::Vec4Subtract(a, b, out);
    EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}), (std::array{0.5f, 1.75f, 4.0f, 2.0f}));
    orvia::DivideVector4(a, out, 2.0f);
    EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}), (std::array{0.5f, 1.0f, 1.5f, 2.0f}));
    orvia::DivideVector4(a, out, 0.0f);
    EXPECT_EQ((std::array{out[0], out[1], out[2], out[3]}), (std::array{0.0f, 0.0f, 0.0f, 0.0f}))
        << "a division by 0 gives the zero vector";
    float bounds[6] = {};
    orvia::ResetBounds3D(bounds);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(bounds[axis * 2], std::numeric_limits<float>::max());
        EXPECT_EQ(bounds[axis * 2 + 1], -std::numeric_limits<float>::max());
    }
}

} // namespace
