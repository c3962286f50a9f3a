// The camera target: type 29, never copied with the selection and never
// outlined by the editor, a colour that is never black, and a record that
// stores version 1 and loads whatever version word it holds.

#include "CameraLightTestSupport.h"

#include "models3d/cameras_lights/CameraTarget.h"
#include "models3d/cameras_lights/PerspectiveCameraPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace orvia::test::camlight;

TEST(CameraTarget, IsAMarkerTheEditorNeitherCopiesNorOutlines)
{
    CPerspectiveCameraPrimitive camera;
    CCameraTarget target(&camera);
    EXPECT_EQ(target.GetTypeId(), orvia::ptype::CameraTarget);
    EXPECT_EQ(target.GetCamera(), &camera);
    EXPECT_FALSE(target.IsCopyable());
    EXPECT_FALSE(target.DrawOutline(nullptr, nullptr));
}

TEST(CameraTarget, ItsColourIsNeverBlack)
{
    for (int i = 0; i < 200; ++i) {
        const CCameraTarget target;
        const float* colour = target.GetColor();
        EXPECT_TRUE(colour[0] != 0.0f || colour[1] != 0.0f || colour[2] != 0.0f) << i;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_GE(colour[channel], 0.0f);
            EXPECT_LE(colour[channel], 254.0f / 255.0f);
        }
    }
}

TEST(CameraTarget, LoadsAnyVersionWord)
{
    CCameraTarget stored;
    Bytes bytes = Store([&stored](CArchive& ar) { stored.Serialize(ar); });
    const size_t version = Store([&stored](CArchive& ar) { stored.CPrimitive::Serialize(ar); }).size();
    ASSERT_EQ(bytes.size(), version + 4);
    EXPECT_EQ(bytes[version], 1u) << "the target's own version, not the base record's";
    for (uint32_t word : {0u, 7u, 0xFFFFFFFFu}) {
        orvia::test::stream::Put32(bytes, version, word);
        CCameraTarget loaded;
        EXPECT_EQ(Load(bytes, [&loaded](CArchive& ar) { loaded.Serialize(ar); }), -1) << word;
    }
}

} // namespace
