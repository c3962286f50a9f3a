// The OpenGL base of the render contexts: its defaults, colours, pixel-format
// description and standard, and the drawing-state cache it owns.

#include "GLContextTestSupport.h"

#include "gl/CustomCS.h"
#include "gl/GLContext.h"
#include "gl/GLContextData.h"
#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/ScopedContext.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace {

using orvia::test::GLPixelIs;

class GLContextTest : public orvia::test::RenderContextTest
{
};

TEST_F(GLContextTest, DefaultsOfTheBase)
{
    CGLContext context;
    const CS standard = context.GetStandard();
    EXPECT_EQ(standard.width, 1);
    EXPECT_EQ(standard.height, 1);
    EXPECT_EQ(standard.aspectNumerator, 1);
    EXPECT_EQ(standard.aspectDenominator, 1);
    EXPECT_FLOAT_EQ(standard.frameRate, 29.97f);
    EXPECT_EQ(context.GetParameter(), 30);
    EXPECT_EQ(context.GetNativeContext(), nullptr);
    EXPECT_EQ(context.GetDevice(), nullptr);
    EXPECT_EQ(context.GetPixelFormat(), 0);
    EXPECT_NE(context.ContextData(), nullptr);
    // Initialize leaves both colours transparent black.
    EXPECT_EQ(context.GetClearColor().Alpha(), 0.0f);
    EXPECT_EQ(context.GetSecondColor().Alpha(), 0.0f);
    EXPECT_FALSE(context.SwapBuffers());
    EXPECT_FALSE(context.HasAlpha());
    EXPECT_FALSE(context.LockContext());
    EXPECT_FALSE(context.UnlockContext());
    EXPECT_FALSE(context.TestParameter());
    EXPECT_FALSE(context.IsCurrent());
    EXPECT_FALSE(context.ChoosePixelFormat());
    EXPECT_FALSE(context.ShareLists(nullptr));
    EXPECT_TRUE(context.HasDevice(0));
    EXPECT_EQ(context.BitCount(), 0);
}

TEST_F(GLContextTest, ColourRecordDefaultsToOpaqueBlack)
{
    const orvia::ContextColor colour;
    EXPECT_EQ(colour.Red(), 0.0f);
    EXPECT_EQ(colour.Alpha(), 1.0f);
    const orvia::ContextColor set(0.25f, 0.5f, 0.75f, 0.125f);
    EXPECT_EQ(set.Green(), 0.5f);
    EXPECT_EQ(set.Blue(), 0.75f);
}

TEST_F(GLContextTest, CopyStandardCopiesTheFieldsOnly)
{
    CGLContext context(CS(1920, 1080, 1, 1, 4, 2, 25.0f));
    CustomCS custom;
    CS& copied = context.CopyStandard(custom);
    EXPECT_EQ(&copied, &custom);
    EXPECT_EQ(custom.width, 1920);
    EXPECT_EQ(custom.height, 1080);
    EXPECT_EQ(custom.originX, 4);
    EXPECT_FLOAT_EQ(custom.frameRate, 25.0f);
}

TEST_F(GLContextTest, DescribesAPixelFormatByItsNumber)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr);
    CGLContext context;
    const int format = orvia::HostDevice::ConfigId(orvia::EglContext::Root()->Config());
    ASSERT_NE(format, 0);
    EXPECT_TRUE(context.DescribePixelFormat(nullptr, format));
    EXPECT_EQ(context.PixelFormatDescription().colorBits, 24);
    EXPECT_EQ(context.PixelFormatDescription().alphaBits, 8);
    EXPECT_EQ(context.BitCount(), 32);
    EXPECT_FALSE(context.DescribePixelFormat(nullptr, 0));
    EXPECT_FALSE(context.DescribePixelFormat(nullptr, -3));
    EXPECT_FALSE(context.DescribePixelFormat(nullptr, 1 << 30));
}

TEST_F(GLContextTest, BaseMakeCurrentSelectsTheFunctionTables)
{
    std::unique_ptr<orvia::EglContext> native = orvia::EglContext::Create(8, 8);
    ASSERT_NE(native, nullptr);
    orvia::ScopedContext scope(native.get());
    CGLContext context;
    EXPECT_TRUE(context.MakeCurrent(true));
    EXPECT_NE(orvia::ThreadGLTable(), nullptr);
    EXPECT_EQ(orvia::ThreadGLTable(), context.ContextData()->Glew().GLTable());
    EXPECT_TRUE(context.MakeCurrent(false));
    EXPECT_EQ(orvia::ThreadGLTable(), nullptr);
}

TEST_F(GLContextTest, BaseClearViewUsesTheStandardsOrigin)
{
    std::unique_ptr<orvia::EglContext> native = orvia::EglContext::Create(40, 20);
    ASSERT_NE(native, nullptr);
    orvia::ScopedContext scope(native.get());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    CGLContext context(CS(20, 10, 1, 1, 10, 5, 25.0f));
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_SCISSOR_TEST);
    glScissor(10, 5, 20, 10);   // the clear covers the viewport the base sets
    EXPECT_TRUE(context.SetClearColor(red));
    glDisable(GL_SCISSOR_TEST);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[1], 5);
    EXPECT_EQ(viewport[2], 20);
    EXPECT_EQ(viewport[3], 10);
    orvia::Image image;
    ASSERT_TRUE(orvia::FrameReadback::ReadSurface(&image));
    EXPECT_TRUE(GLPixelIs(image, 15, 8, orvia::test::kOpaqueRed));
    EXPECT_TRUE(GLPixelIs(image, 2, 2, orvia::test::kOpaqueBlack));
}

TEST(DrawingStateCacheTest, ResetWritesTheStartState)
{
    orvia::DrawingStateCache cache;
    std::memset(cache.Data(), 0xAB, orvia::DrawingStateCache::kBytes);
    cache.Reset();
    struct Floats
    {
        size_t first, last;
        float value;
    };
    const Floats floats[] = {{0, 2, 0.0f},     {3, 3, -1.0f},    {4, 6, 0.0f},      {7, 8, -1.0f},
                             {13, 15, 0.0f},   {16, 16, -1.0f},  {17, 23, FLT_MAX}, {30, 32, 0.0f},
                             {33, 33, -1.0f},  {34, 40, FLT_MAX}, {47, 49, 0.0f},   {50, 50, -1.0f},
                             {51, 57, FLT_MAX}, {64, 66, 0.0f},  {67, 67, -1.0f},   {68, 74, FLT_MAX}};
    for (const Floats& f : floats) {
        for (size_t word = f.first; word <= f.last; ++word) {
            EXPECT_EQ(cache.Float(word), f.value) << "word " << word;
        }
    }
    struct Ints
    {
        size_t first, last;
        int32_t value;
    };
    const Ints ints[] = {{9, 12, -1}, {24, 29, -1}, {41, 46, -1}, {63, 63, -1}, {75, 76, -1}, {77, 77, 0},
                         {78, 81, 800}};
    for (const Ints& i : ints) {
        for (size_t word = i.first; word <= i.last; ++word) {
            EXPECT_EQ(cache.Int(word), i.value) << "word " << word;
        }
    }
    for (size_t offset : {232u, 236u, 240u, 244u, 248u}) {
        EXPECT_EQ(cache.Byte(offset), 0xFF) << "byte " << offset;
    }
    // Left as they were.
    for (size_t offset : {241u, 242u, 243u, 249u, 250u, 251u}) {
        EXPECT_EQ(cache.Byte(offset), 0xAB) << "byte " << offset;
    }
    int32_t blend[orvia::DrawingStateCache::kBlendStateWords] = {};
    cache.GetBlendState(blend);
    EXPECT_EQ(blend[0], 0);
    for (size_t i = 1; i < orvia::DrawingStateCache::kBlendStateWords; ++i) {
        EXPECT_EQ(blend[i], orvia::DrawingStateCache::kUnknownBlendFactor);
    }
    const int32_t set[orvia::DrawingStateCache::kBlendStateWords] = {1, GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE};
    cache.SetBlendState(set);
    EXPECT_EQ(cache.Int(78), GL_SRC_ALPHA);
    EXPECT_EQ(cache.Int(81), GL_ONE);
}

TEST(DrawingStateCacheTest, OutOfRangeAccessIsHarmless)
{
    orvia::DrawingStateCache cache;
    cache.SetInt(82, 5);
    cache.SetFloat(1000, 1.0f);
    EXPECT_EQ(cache.Int(82), 0);
    EXPECT_EQ(cache.Float(1000), 0.0f);
    EXPECT_EQ(cache.Byte(328), 0);
}

TEST(DrawingStateCacheTest, ContextStartsReset)
{
    CGLContext context;
    EXPECT_EQ(context.DrawingState().Int(78), 800);
    context.DrawingState().SetInt(78, 1);
    context.ResetDrawingState();
    EXPECT_EQ(context.DrawingState().Int(78), 800);
}

} // namespace
