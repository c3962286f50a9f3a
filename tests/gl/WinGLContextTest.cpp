// Window render contexts: creation on the host driver, making current,
// drawing through GL(-1) and reading back, the window check, the registry,
// the share root and the scaled viewports.

#include "GLContextTestSupport.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLContextRegistry.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "gl/WinGLContext.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/FrameReadback.h"

#include <memory>

namespace {

using orvia::test::DrawQuad;
using orvia::test::GLPixelIs;
using orvia::test::kOpaqueBlack;
using orvia::test::kOpaqueGreen;
using orvia::test::kOpaqueRed;
using orvia::test::TestWindow;

class WinGLContextTest : public orvia::test::RenderContextTest
{
protected:
    static CS Standard(int width, int height) { return CS(width, height, 1, 1, 0, 0, 25.0f); }
};

TEST_F(WinGLContextTest, DrawsAQuadThroughTheHostDriverAndReadsItBack)
{
    auto window = std::make_shared<TestWindow>(64, 48);
    CWinGLContext context(Standard(64, 48), window, nullptr, 0);
    ASSERT_NE(context.GetNativeContext(), nullptr);
    EXPECT_NE(context.GetPixelFormat(), 0);
    EXPECT_EQ(context.GetColorBits(), 24);
    EXPECT_TRUE(context.HasAlpha());
    EXPECT_EQ(context.BitCount(), 32);

    ASSERT_TRUE(context.MakeCurrent(true));
    EXPECT_TRUE(context.IsCurrent());
    EXPECT_EQ(GL(ContextTypeCurrent), orvia::ServiceOrDefault<CDualGL>().WinGL());
    EXPECT_NE(orvia::ThreadGLTable(), nullptr);
    EXPECT_EQ(CGLContext::Current(), &context);

    DrawQuad(64, 48, kOpaqueBlack, 16, 8, 48, 40, kOpaqueRed);
    EXPECT_TRUE(context.SwapBuffers());
    orvia::Image image;
    std::string error;
    ASSERT_TRUE(orvia::FrameReadback::ReadSurface(&image, &error)) << error;
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    EXPECT_TRUE(GLPixelIs(image, 32, 24, kOpaqueRed));
    EXPECT_TRUE(GLPixelIs(image, 2, 2, kOpaqueBlack));
    EXPECT_TRUE(GLPixelIs(image, 60, 44, kOpaqueBlack));

    EXPECT_TRUE(context.MakeCurrent(false));
    EXPECT_FALSE(context.IsCurrent());
    EXPECT_EQ(orvia::ThreadGLTable(), nullptr);
    EXPECT_GE(context.GetMaxTextureUnits(), 1);
}

TEST_F(WinGLContextTest, DrawsIntoAPbufferOfTheWindowsClientSize)
{
    auto window = std::make_shared<TestWindow>(100, 30);
    CWinGLContext context(Standard(720, 486), window, nullptr, 0);
    auto* device = static_cast<orvia::HostDevice*>(context.GetDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->width, 100);
    EXPECT_EQ(device->height, 30);
    auto* native = static_cast<orvia::EglContext*>(context.GetNativeContext());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->Width(), 100);
    EXPECT_EQ(native->Height(), 30);
    EXPECT_EQ(native->SurfaceKind(), orvia::EglSurfaceKind::Pbuffer);
    // The multisample format is taken when the display offers it.
    EXPECT_EQ(context.IsMultisampleFormat(), native->Samples() > 0);
}

TEST_F(WinGLContextTest, RegistryHoldsTheContextWhileItLives)
{
    const size_t before = orvia::RegisteredGLContextCount();
    void* handle = nullptr;
    {
        auto window = std::make_shared<TestWindow>(16, 16);
        CWinGLContext context(Standard(16, 16), window, nullptr, 0);
        handle = context.GetNativeContext();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(FindGLContext(handle), &context);
        EXPECT_EQ(orvia::RegisteredGLContextCount(), before + 1);
    }
    EXPECT_EQ(FindGLContext(handle), nullptr);
    EXPECT_EQ(orvia::RegisteredGLContextCount(), before);
}

TEST_F(WinGLContextTest, FailedCreationLeavesNothingRegistered)
{
    const size_t before = orvia::RegisteredGLContextCount();
    const int windows = CWinGLContext::WindowContextCount();
    struct Case
    {
        const char* what;
        std::shared_ptr<TestWindow> window;
        orvia::HostDevice device;
        bool giveDevice;
    };
    auto closed = std::make_shared<TestWindow>(16, 16);
    closed->Close();
    orvia::HostDevice zeroSized;   // a bitmap device without a size
    Case cases[] = {
        {"no window and no device", nullptr, {}, false},
        {"a closed window", closed, {}, false},
        {"a device of size 0 x 0", std::make_shared<TestWindow>(16, 16), zeroSized, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWinGLContext context(Standard(16, 16), c.window, c.giveDevice ? &c.device : nullptr, 0);
        EXPECT_EQ(context.GetNativeContext(), nullptr);
        EXPECT_FALSE(context.MakeCurrent(true));
        EXPECT_EQ(orvia::RegisteredGLContextCount(), before);
        EXPECT_EQ(CWinGLContext::WindowContextCount(), windows);
    }
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
}

TEST_F(WinGLContextTest, WindowDependentOperationsAnswerFalseOnceTheWindowIsGone)
{
    auto window = std::make_shared<TestWindow>(32, 32);
    CWinGLContext context(Standard(32, 32), window, nullptr, 0);
    ASSERT_NE(context.GetNativeContext(), nullptr);
    EXPECT_EQ(context.GetWindow(), window);
    window->Close();
    EXPECT_EQ(context.GetWindow(), nullptr);
    EXPECT_FALSE(context.MakeCurrent(true));
    EXPECT_FALSE(context.ClearView());
    EXPECT_FALSE(context.SwapBuffers());
    EXPECT_EQ(context.GetDevice(), nullptr);
    float out[3] = {9, 9, 9};
    context.SetViewport(out, 0, 0, 32, 32);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    // The native context lives on until the object goes.
    EXPECT_EQ(FindGLContext(context.GetNativeContext()), &context);
}

TEST_F(WinGLContextTest, WindowDroppedByItsOwnerIsForgotten)
{
    auto window = std::make_shared<TestWindow>(32, 32);
    CWinGLContext context(Standard(32, 32), window, nullptr, 0);
    window.reset();
    EXPECT_EQ(context.GetWindow(), nullptr);
    EXPECT_FALSE(context.MakeCurrent(true));
}

TEST_F(WinGLContextTest, HostDriverDoesNotLock)
{
    auto window = std::make_shared<TestWindow>(8, 8);
    CWinGLContext context(Standard(8, 8), window, nullptr, 0);
    EXPECT_FALSE(context.LockContext());
    EXPECT_FALSE(context.UnlockContext());
}

TEST_F(WinGLContextTest, ShareRootIsTheFirstWindowContextUntilTheLastGoes)
{
    ASSERT_EQ(CWinGLContext::WindowContextCount(), 0);
    ASSERT_EQ(CWinGLContext::ShareRoot(), nullptr);
    auto window = std::make_shared<TestWindow>(8, 8);
    auto first = std::make_unique<CWinGLContext>(Standard(8, 8), window, nullptr, 0);
    auto second = std::make_unique<CWinGLContext>(Standard(8, 8), window, nullptr, 0);
    EXPECT_EQ(CWinGLContext::WindowContextCount(), 2);
    EXPECT_EQ(CWinGLContext::ShareRoot(), first->GetNativeContext());
    EXPECT_TRUE(second->ShareLists(first->GetNativeContext()));

    // The root going first hands the role on to the next context made.
    first.reset();
    EXPECT_EQ(CWinGLContext::ShareRoot(), nullptr);
    auto third = std::make_unique<CWinGLContext>(Standard(8, 8), window, nullptr, 0);
    EXPECT_EQ(CWinGLContext::ShareRoot(), third->GetNativeContext());
    second.reset();
    third.reset();
    EXPECT_EQ(CWinGLContext::WindowContextCount(), 0);
    EXPECT_EQ(CWinGLContext::ShareRoot(), nullptr);

    // The form without window counts itself but never becomes the root.
    CWinGLContext bare(Standard(8, 8), 0);
    EXPECT_EQ(CWinGLContext::WindowContextCount(), 1);
    EXPECT_EQ(CWinGLContext::ShareRoot(), nullptr);
    EXPECT_EQ(bare.GetNativeContext(), nullptr);
    EXPECT_FALSE(bare.HasDevice(0));
}

TEST_F(WinGLContextTest, ClearViewUsesOriginZeroAndTheClearColour)
{
    auto window = std::make_shared<TestWindow>(40, 20);
    CWinGLContext context(CS(40, 20, 1, 1, 10, 5, 25.0f), window, nullptr, 0);
    ASSERT_TRUE(context.MakeCurrent(true));
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_TRUE(context.SetClearColor(green));
    int viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 20);
    orvia::Image image;
    ASSERT_TRUE(orvia::FrameReadback::ReadSurface(&image));
    EXPECT_TRUE(GLPixelIs(image, 0, 0, kOpaqueGreen));
    EXPECT_TRUE(GLPixelIs(image, 39, 19, kOpaqueGreen));
    EXPECT_TRUE(context.MakeCurrent(false));
}

TEST_F(WinGLContextTest, ViewportsScaleFromTheRasterToTheViewRectangle)
{
    auto window = std::make_shared<TestWindow>(200, 100);
    CWinGLContext context(Standard(100, 50), window, nullptr, 0);
    ASSERT_TRUE(context.MakeCurrent(true));
    int viewport[4] = {};

    float out[3] = {};
    context.SetViewport(out, 5, 5, 100, 50);
    EXPECT_FLOAT_EQ(out[0], 200.0f);
    EXPECT_FLOAT_EQ(out[1], 100.0f);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[1], 10);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);

    // A canvas view shows the raster in its view rectangle.
    window->SetViewRect({0, 0, 100, 50});
    double x = 10.4;
    double y = 0.0;
    double width = 100.2;
    double height = 20.0;
    orvia::WindowRect rect;
    context.SetViewportRect(&rect, &x, &y, &width, &height);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[2], 101);
    EXPECT_EQ(viewport[3], 20);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 111);
    EXPECT_EQ(rect.bottom, 50);
    EXPECT_EQ(rect.top, 30);

    const float xy[2] = {1.5f, 2.5f};
    const float size[2] = {10.0f, 10.0f};
    context.SetViewportScaled(out, xy, size);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 2);
    EXPECT_EQ(viewport[1], 3);
    EXPECT_TRUE(context.MakeCurrent(false));
}

TEST_F(WinGLContextTest, CheckViewportSizeAgainstTheDriversLimit)
{
    auto window = std::make_shared<TestWindow>(8, 8);
    CWinGLContext context(Standard(8, 8), window, nullptr, 0);
    int largest[2] = {};
    const int ok[2] = {1920, 1080};
    EXPECT_TRUE(context.CheckViewportSize(ok, largest));
    EXPECT_GE(largest[0], 1920);
    const struct
    {
        int size[2];
    } refused[] = {{{0, 10}}, {{10, 0}}, {{-1, 10}}, {{largest[0] + 1, 10}}, {{10, largest[1] + 1}}};
    for (const auto& c : refused) {
        EXPECT_FALSE(context.CheckViewportSize(c.size, nullptr)) << c.size[0] << " x " << c.size[1];
    }
    EXPECT_FALSE(context.CheckViewportSize(nullptr, nullptr));
    // Asked without the context current: nothing is left current.
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
}

TEST_F(WinGLContextTest, DestroyingAnotherContextKeepsTheCallersContextCurrent)
{
    auto window = std::make_shared<TestWindow>(8, 8);
    CWinGLContext mine(Standard(8, 8), window, nullptr, 0);
    ASSERT_TRUE(mine.MakeCurrent(true));
    {
        CWinGLContext other(Standard(8, 8), window, nullptr, 0);
        ASSERT_NE(other.GetNativeContext(), nullptr);
        EXPECT_TRUE(mine.IsCurrent());
    }
    EXPECT_TRUE(mine.IsCurrent());
    EXPECT_NE(orvia::ThreadGLTable(), nullptr);
    EXPECT_TRUE(mine.MakeCurrent(false));
}

TEST_F(WinGLContextTest, DestroyingTheCurrentContextReleasesIt)
{
    auto window = std::make_shared<TestWindow>(8, 8);
    auto context = std::make_unique<CWinGLContext>(Standard(8, 8), window, nullptr, 0);
    ASSERT_TRUE(context->MakeCurrent(true));
    context.reset();
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
    EXPECT_EQ(orvia::ThreadGLTable(), nullptr);
}

} // namespace
