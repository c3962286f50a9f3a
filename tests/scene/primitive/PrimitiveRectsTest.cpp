// Points inside a primitive's box by relative coordinates, and the window
// rectangle conversions of a primitive that has no scene to measure in.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveRects.h"

#include <gtest/gtest.h>

namespace {

TEST(PrimitiveRects, RelativePointsLandOnTheCentreAndTheFaces)
{
    const float box[6] = {-2.0f, 6.0f, 1.0f, 3.0f, -10.0f, 10.0f};
    const struct
    {
        float x, y, z;
        float expectedX, expectedY, expectedZ;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 0.0f},
        {-0.5f, 0.5f, 0.25f, -2.0f, 3.0f, 5.0f},
        {1.0f, -1.0f, -0.5f, 10.0f, 0.0f, -10.0f},
    };
    for (const auto& c : cases) {
        float x = c.x;
        float y = c.y;
        float z = c.z;
        orvia::PointInBox(box, &x, &y, &z);
        EXPECT_FLOAT_EQ(x, c.expectedX);
        EXPECT_FLOAT_EQ(y, c.expectedY);
        EXPECT_FLOAT_EQ(z, c.expectedZ);
    }
    float onlyY = 0.5f;
    orvia::PointInBox(box, nullptr, &onlyY, nullptr);
    EXPECT_FLOAT_EQ(onlyY, 3.0f);
}

TEST(PrimitiveRects, WithoutASceneNothingIsConverted)
{
    CPrimitive primitive;
    orvia::SceneRect rect{10.0, 20.0, 30.0, 40.0, 0.5, 0.5};
    EXPECT_FALSE(orvia::ScreenRectToWorld(primitive, &rect, false, nullptr));
    EXPECT_FALSE(orvia::WorldRectToScreen(primitive, &rect, nullptr));
    EXPECT_EQ(rect.x0, 10.0);
    EXPECT_EQ(rect.y1, 40.0);
    EXPECT_FALSE(orvia::ScreenRectToWorld(primitive, nullptr, true, nullptr));
}

} // namespace
