// The pass flags of the drawing parameters: each accessor touches its own bit only.

#include "core/types/DrawingParameters.h"

#include <gtest/gtest.h>

namespace {

struct FlagCase
{
    const char* name;
    uint32_t bit;
    void (CDrawingParameters::*set)();
    void (CDrawingParameters::*clear)();
    uint32_t (CDrawingParameters::*test)() const;
};

#define FLAG(Name, Test, Bit) {#Name, Bit, &CDrawingParameters::Set##Name, &CDrawingParameters::Clear##Name, &CDrawingParameters::Test}

const FlagCase kFlags[] = {
    FLAG(Render, IsRender, 0x1),
    FLAG(Outline, IsOutline, 0x2),
    FLAG(ExtentsBox, IsExtentsBox, 0x4),
    FLAG(ShowObject, ShouldShowObject, 0x8),
    FLAG(ShowChildren, ShouldShowChildren, 0x10),
    FLAG(ShowExtentsAndHandles, ShouldShowExtentsAndHandles, 0x20),
    FLAG(Selecting, IsSelecting, 0x40),
    FLAG(ApplyProjection, ShouldApplyProjection, 0x80),
    FLAG(ShowLights, ShouldShowLights, 0x100),
    FLAG(ShowSelectedOnly, ShouldShowSelectedOnly, 0x200),
    FLAG(ShowTextures, ShouldShowTextures, 0x400),
    FLAG(ClearAndReturn, ShouldClearAndReturn, 0x800),
    FLAG(ForceSolidBackground, ShouldForceSolidBackground, 0x1000),
    FLAG(AccurateSelection, IsAccurateSelection, 0x2000),
    FLAG(ShowBackgroundTexture, ShouldShowBackgroundTexture, 0x4000),
    FLAG(NoTerminate, IsNoTerminate, 0x8000),
    FLAG(FastRender, IsFastRender, 0x10000),
    FLAG(Accumulate, ShouldAccumulate, 0x20000),
    FLAG(FirstFrame, IsFirstFrame, 0x40000),
    FLAG(ShowAnimations, ShouldShowAnimations, 0x80000),
    FLAG(Reflective, IsReflective, 0x100000),
    FLAG(Masked, IsMasked, 0x200000),
    FLAG(CubeMap, IsCubeMap, 0x400000),
};

#undef FLAG

TEST(DrawingParameters, EachFlagTouchesOnlyItsBit)
{
    uint32_t all = 0;
    for (const FlagCase& f : kFlags) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(all & f.bit, 0u) << "bit used twice";
        all |= f.bit;

        CDrawingParameters p;
        p.SetFlags(0);
        (p.*f.set)();
        EXPECT_EQ(p.GetFlags(), f.bit);
        EXPECT_EQ((p.*f.test)(), f.bit);

        p.SetFlags(0xFFFFFFFFu);
        (p.*f.clear)();
        EXPECT_EQ(p.GetFlags(), ~f.bit);
        EXPECT_EQ((p.*f.test)(), 0u);

        // The test sees its own bit only.
        p.SetFlags(~f.bit);
        EXPECT_EQ((p.*f.test)(), 0u);
    }
    EXPECT_EQ(all, 0x7FFFFFu);
}

TEST(DrawingParameters, CharacterFlagsAndUnnamedBits)
{
    CDrawingParameters p;
    p.SetFlags(0);
    p.SetRender();
    p.SetShowObject();
    EXPECT_EQ(p.GetFlags(), 9u);
    p.ClearRender();
    EXPECT_EQ(p.GetFlags(), 8u);

    // Bits above CubeMap have no name and are kept as they are.
    p.SetFlags(0x80800000u);
    p.SetMasked();
    p.ClearMasked();
    p.SetReflective();
    EXPECT_EQ(p.GetFlags(), 0x80900000u);
}

TEST(DrawingParameters, NewParametersAreUsable)
{
    const CDrawingParameters p;
    EXPECT_EQ(p.GetFlags(), 0u);
    EXPECT_EQ(p.GetColorResolution(), 24);
    EXPECT_EQ(p.GetTerminationEvent(), nullptr);
    EXPECT_EQ(p.GetMessageWindow(), nullptr);
    EXPECT_EQ(p.GetMessageWindowHandle(), 0u);
    EXPECT_EQ(p.GetBackgroundAlpha(), 1.0);
    EXPECT_EQ(p.GetForegroundAlpha(), 1.0);
    EXPECT_EQ(p.GetAddedAnimationAngle(), 0.0);
    // A rotation about a zero axis is undefined; the axis starts as +z.
    EXPECT_EQ(p.GetAddedAnimationAxis(), CVector(0, 0, 1));
    EXPECT_EQ(p.GetCurrentAnimationTime(), 0.0);
    EXPECT_EQ(p.GetFrameDecayFactor(), 0.0);
}

} // namespace
