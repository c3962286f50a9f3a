// The spacing area remembered across groups: a new group's default area
// is the 5% margin when forced or when nothing is remembered, the area the
// last group was given (scaled to another raster) otherwise; reached
// through the group's default-area query on a scene and its effects reset.

#include "objects2d/spacing/SpacingAreaMemory.h"

#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include "support/scene/FakeSceneOutput.h"

#include <gtest/gtest.h>

namespace {

using orvia::CSpacingAreaMemory;
using Area = CSpacingAreaMemory::Area;
using Raster = CSpacingAreaMemory::Raster;

TEST(SpacingAreaMemory, DefaultAreasFromTheRememberedOne)
{
    const struct
    {
        const char* name;
        Area remembered;
        Raster rememberedRaster;
        std::optional<Raster> raster;
        bool force;
        Area expected;
        Raster rasterAfter;
    } cases[] = {
        {"nothing remembered", {}, {}, Raster{720, 480}, false, {36, 684, 24, 456}, {720, 480}},
        {"forced", {10, 100, 20, 200}, {720, 480}, Raster{720, 480}, true, {36, 684, 24, 456}, {720, 480}},
        {"same raster", {10, 100, 20, 200}, {720, 480}, Raster{720, 480}, false, {10, 100, 20, 200}, {720, 480}},
        {"scaled to a new raster", {10, 100, 20, 200}, {720, 480}, Raster{1440, 960}, false, {20, 200, 40, 400},
         {1440, 960}},
        {"no raster", {10, 100, 20, 200}, {720, 480}, std::nullopt, false, {10, 100, 20, 200}, {720, 480}},
        {"a raster without size", {10, 100, 20, 200}, {0, 0}, Raster{200, 100}, false, {10, 190, 5, 95},
         {200, 100}},
    };
    for (const auto& c : cases) {
        CSpacingAreaMemory memory;
        memory.Remember(c.remembered, c.rememberedRaster);
        EXPECT_EQ(memory.DefaultArea(c.raster, c.force), c.expected) << c.name;
        EXPECT_EQ(memory.GetRaster(), c.rasterAfter) << c.name;
    }
}

TEST(SpacingAreaMemory, AGroupsAreaIsRememberedForTheNextGroup)
{
    CSpacingAreaMemory memory;
    orvia::ScopedService<CSpacingAreaMemory> service(&memory);
    orvia::test::FakeSceneOutput output;
    output.canvasStandard = CS::ForSize(720, 480);
    CSceneGraph scene{false};
    scene.SetDefaultFrameBuffer(&output);
    auto* group = new CAutoSpacingPrimitive();
    auto* node = new CNode(group, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    group->SetRegionBounds(72, 360, 48, 240);
    group->ResetEffects();
    EXPECT_EQ(memory.GetArea(), (Area{72, 360, 48, 240}));

    output.canvasStandard = CS::ForSize(1440, 960);
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(&scene, false), (Area{144, 720, 96, 480}))
        << "the next group on a larger raster";
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(&scene, true), (Area{72, 1368, 48, 912}));
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(nullptr, false), (Area{72, 1368, 48, 912}));
    scene.SetDefaultFrameBuffer(nullptr);
}

TEST(SpacingAreaMemory, WithoutTheServiceEveryDefaultIsTheMargin)
{
    orvia::ScopedService<CSpacingAreaMemory> none(nullptr);
    orvia::test::FakeSceneOutput output;
    output.canvasStandard = CS::ForSize(720, 480);
    CSceneGraph scene{false};
    scene.SetDefaultFrameBuffer(&output);
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(&scene, false), (Area{36, 684, 24, 456}));
    EXPECT_EQ(CAutoSpacingPrimitive::GetDefaultRegion(nullptr, false), Area{});
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
