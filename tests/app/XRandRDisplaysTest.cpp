// The X server's outputs through RandR as the display collection reads them
// (run on a virtual X server of the test's own; without an X display the
// test is skipped): at least one attached output with a monitor on the
// desktop and a current mode among its modes; a mode the output does not
// have is refused.

#include "app/XRandRDisplayBackend.h"
#include "output/displays/DisplayCollection.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::Output::Display;
using orvia::Output::DisplayCollection;
using orvia::Output::IDisplayBackend;

TEST(XRandRDisplays, TheServersOutputsAreDisplaysWithModes)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    std::unique_ptr<orvia::XRandRDisplayBackend> backend = orvia::XRandRDisplayBackend::Open();
    if (!backend)
        GTEST_SKIP() << "the X server has no RandR 1.2";
    orvia::XRandRDisplayBackend* server = backend.get();
    DisplayCollection displays(std::move(backend));
    displays.Refresh();
    ASSERT_GE(displays.GetCount(), 1);
    const Display* attached = nullptr;
    for (int32_t i = 0; i < displays.GetCount() && !attached; ++i)
        if (displays.GetAt(i)->IsAttached())
            attached = displays.GetAt(i);
    ASSERT_NE(attached, nullptr);
    ASSERT_NE(attached->GetMonitor(), nullptr);
    EXPECT_GT(attached->GetMonitorRect().width(), 0);
    EXPECT_FALSE(attached->GetModes().empty());
    SDisplayMode current;
    ASSERT_TRUE(attached->EnumSettings(Display::kCurrentIndex, &current));
    EXPECT_EQ(static_cast<int>(current.width), attached->GetMonitorRect().width());
    int32_t index = -2;
    EXPECT_TRUE(attached->FindMode(&index, current, Display::kIgnoreScaling));
    const SDisplayMode none{current.bitsPerPixel, 7, 5, 1, SDisplayMode::kScalingDefault};
    EXPECT_EQ(server->ChangeSettings(attached->GetDeviceName(), none, IDisplayBackend::kChangeTest),
              IDisplayBackend::kChangeBadMode);
    EXPECT_FALSE(server->EnumSettings("no such output", 0, &current));
}

} // namespace
