// The output window's model: the letterboxed picture, the frame bitmap made
// again for a new frame size, and the window output operations on a buffer
// with and without its window.

#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/Letterbox.h"
#include "output/virtual/VirtualOutputWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::FitLetterbox;
using orvia::LetterboxRect;

TEST(Letterbox, TheFrameKeepsItsAspectCentred)
{
    struct Case
    {
        int32_t clientWidth, clientHeight, frameWidth, frameHeight;
        LetterboxRect expected;
    };
    const Case cases[] = {
        {400, 400, 1920, 1080, {0, 87, 400, 225}},
        {640, 360, 1920, 1080, {0, 0, 640, 360}},
        {800, 360, 1920, 1080, {80, 0, 640, 360}},
        {720, 486, 720, 486, {0, 0, 720, 486}},
        {0, 400, 1920, 1080, {}},
        {400, 400, 0, 1080, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitLetterbox(c.clientWidth, c.clientHeight, c.frameWidth, c.frameHeight), c.expected)
            << c.clientWidth << "x" << c.clientHeight;
}

TEST(VirtualOutputWindow, DrawsLetterboxedAndMakesItsBitmapAgainForANewSize)
{
    orvia::CFrameBufferVirtual output(nullptr, 2);
    orvia::CFrameBufferWindow& windowOutput = output;
    EXPECT_EQ(windowOutput.ShowOutputWindow(orvia::CVirtualOutputWnd::kShow), 1) << "opens its window on demand";
    orvia::CVirtualOutputWnd* window = output.GetOutputWindow();
    ASSERT_NE(window, nullptr);
    window->SetClientSize(400, 400);
    std::vector<uint8_t> hd(1920 * 1080 * 4, 0x80);
    window->DrawFrame(hd.data(), 1920, 1080);
    EXPECT_EQ(window->GetPictureRect(), QRect(0, 87, 400, 225));
    window->DrawFrame(hd.data(), 1920, 1080);
    EXPECT_EQ(window->GetBitmapCreations(), 1);
    std::vector<uint8_t> sd(720 * 486 * 4, 0x40);
    window->DrawFrame(sd.data(), 720, 486);
    EXPECT_EQ(window->GetBitmapCreations(), 2) << "a new frame size makes the bitmap again";
    window->DrawFrame(nullptr, 720, 486);
    EXPECT_EQ(window->GetFramesDrawn(), 3) << "no pixels draw nothing";

    // Re-made at the same rectangle; a hidden output shows no window.
    const QRect before = window->GetScreenRect();
    EXPECT_EQ(windowOutput.RecreateOutputWindow(), 1);
    EXPECT_EQ(output.GetOutputWindow()->GetScreenRect(), before);
    output.SetHidden(true);
    EXPECT_FALSE(windowOutput.IsOutputWindowVisible());
    EXPECT_EQ(windowOutput.ShowOutputWindow(orvia::CVirtualOutputWnd::kShow), 0);
    EXPECT_EQ(windowOutput.DestroyOutputWindow(), 1);
    EXPECT_EQ(windowOutput.DestroyOutputWindow(), 0) << "without a window every operation answers 0";
    EXPECT_EQ(windowOutput.SaveOutputWindowPlacement(), 0);
    EXPECT_EQ(windowOutput.RestoreOutputWindowPlacement(), 0);
    EXPECT_EQ(windowOutput.RecreateOutputWindow(), 0);
}

TEST(VirtualOutputWindow, TheVideoStandardResizesTheOutputOnlyWhenItsSizeChanges)
{
    orvia::CFrameBufferVirtual output(nullptr, 2);
    EXPECT_EQ(output.GetWidth(), 1920);
    EXPECT_EQ(output.GetWindowPixels().size(), 1920u * 1080u * 4u);
    EXPECT_TRUE(output.SetVideoRes(2));
    EXPECT_TRUE(output.SetVideoRes(0));
    EXPECT_EQ(output.GetWidth(), 720);
    EXPECT_EQ(output.GetHeight(), 486);
    EXPECT_EQ(output.GetWindowPixels().size(), 720u * 486u * 4u);
    EXPECT_FALSE(output.SetVideoRes(12));
    EXPECT_NEAR(output.GetFrameRate(), 29.97, 0.001);
    EXPECT_FALSE(output.Open(2, 0, 0)) << "only open mode 1";
    EXPECT_TRUE(output.SetOption(3, 1)) << "options 2 and 3 are taken even without a window";
    ASSERT_TRUE(output.Open(1, 0, 0));
    ASSERT_NE(output.GetOutputWindow(), nullptr);
    EXPECT_TRUE(output.SetOption(3, 1));
    EXPECT_TRUE(output.GetOutputWindow()->GetDisplayFlag());
    EXPECT_TRUE(output.SetOption(2, 1));
    EXPECT_FALSE(output.GetOutputWindow()->GetDisplayFlag());
    EXPECT_FALSE(output.SetOption(5, 1));
}

} // namespace
