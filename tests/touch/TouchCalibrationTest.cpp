// The touch calibration of a HID touch screen: the calibration screen the
// output draws (targets, markers, instructions and their font), the corner
// test with its 13 and 6 pixel squares, and the "Touch Calibration" dialog
// that moves from corner to corner, stores the corners on OK and puts them
// back on Cancel.

#include "touch/dialogs/CalibrateTouchBox.h"
#include "touch/hid/HidOverlayCalibrator.h"

#include "platform/registry/RegistryStore.h"
#include "support/WidgetApplication.h"
#include "support/gl/RecordingGL.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using orvia::touch::CCalibrateTouchBox;
using orvia::touch::CHidOverlayCalibrator;
using orvia::touch::COverlayCalibrator;

bool Called(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

size_t CountOf(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&prefix](const std::string& call) {
        return call.rfind(prefix, 0) == 0;
    }));
}

class TouchCalibration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        CHidOverlayCalibrator::ResetHits();
    }

    // Draws the calibration screen over a viewport of that size.
    std::vector<std::string> Draw(int width, int height)
    {
        gl.Viewport(0, 0, width, height);
        gl.ClearCalls();
        calibrator.Draw(gl);
        return gl.Calls();
    }

    // A touch at a raw point, taken by the dialog on its own thread.
    void Touch(float x, float y)
    {
        ASSERT_TRUE(calibrator.CapturePoint(x, y));
        QCoreApplication::processEvents();
    }

    CHidOverlayCalibrator calibrator;
    orvia::test::RecordingGL gl;
};

TEST_F(TouchCalibration, NothingIsDrawnUnlessCalibrating)
{
    EXPECT_TRUE(Draw(1920, 1080).empty());
}

TEST_F(TouchCalibration, TargetsOnlyUntilCornersAreTouched)
{
    calibrator.SetCalibrating(true);
    const std::vector<std::string> calls = Draw(1920, 1080);
    // Four squares, each outlined and filled.
    EXPECT_EQ(CountOf(calls, "Begin("), 8u);
    EXPECT_TRUE(Called(calls, "Vertex2i(-13, 1067)"));
    EXPECT_TRUE(Called(calls, "Vertex2i(1933, 13)"));
    // No dialog: no instructions.
    EXPECT_EQ(CountOf(calls, "CallLists("), 0u);
    calibrator.SetCalibrating(false);
}

TEST_F(TouchCalibration, MarkersAtRawPlacesUntilAllFourAreSet)
{
    CCalibrateTouchBox dialog(calibrator, 1, nullptr);
    calibrator.SetCorner(0, 0.5f, 0.5f);
    calibrator.SetCorner(1, 0.25f, 0.75f);
    calibrator.SetCorner(2, 0.75f, 0.25f);
    std::vector<std::string> calls = Draw(1000, 1000);
    EXPECT_EQ(CountOf(calls, "Begin("), 14u);
    EXPECT_TRUE(Called(calls, "Vertex2i(494, 494)"));
    EXPECT_TRUE(Called(calls, "Vertex2i(256, 756)"));
    EXPECT_EQ(CountOf(calls, "CallLists("), 4u);
}

TEST_F(TouchCalibration, FontAndTextPlaceFollowTheOutputSize)
{
    CCalibrateTouchBox dialog(calibrator, 1, nullptr);
    const std::vector<std::string> large = Draw(1920, 1080);
    EXPECT_TRUE(Called(large, "ListBase(0x41)"));
    // The first line 50 pixels under a third of the height from the top.
    EXPECT_TRUE(Called(large, "RasterPos2f(96, 673.6)"));
    EXPECT_TRUE(Called(Draw(1280, 720), "ListBase(0xFFFFFFE1)"));
    EXPECT_TRUE(Called(Draw(1920, 720), "ListBase(0xFFFFFFE1)"));
}

TEST_F(TouchCalibration, RectangleOfCornersPassesEachCornerThenCompletes)
{
    CCalibrateTouchBox dialog(calibrator, 1, nullptr);
    Draw(1920, 1080);
    const float corners[4][2] = {{0.002f, 0.998f}, {0.998f, 0.998f}, {0.002f, 0.002f}, {0.998f, 0.002f}};
    for (int corner = 0; corner < 3; ++corner) {
        EXPECT_EQ(dialog.CurrentCorner(), corner);
        Touch(corners[corner][0], corners[corner][1]);
        EXPECT_TRUE(CHidOverlayCalibrator::IsHit(corner));
    }
    EXPECT_EQ(dialog.CurrentCorner(), 3);
    EXPECT_FALSE(calibrator.IsComplete());
    Touch(corners[3][0], corners[3][1]);
    EXPECT_TRUE(calibrator.IsComplete());
    EXPECT_EQ(dialog.Instruction()->text(), QStringLiteral("Calibration Complete."));
    const std::vector<std::string> calls = Draw(1920, 1080);
    // Every marker sits on its picture corner, and one line of text is left.
    EXPECT_TRUE(Called(calls, "Vertex2i(-6, 1074)"));
    EXPECT_TRUE(Called(calls, "Vertex2i(1926, 6)"));
    EXPECT_EQ(CountOf(calls, "CallLists("), 1u);
}

TEST_F(TouchCalibration, MarkerSevenPixelsOffIsInsideEightIsOutside)
{
    CCalibrateTouchBox dialog(calibrator, 1, nullptr);
    Draw(1024, 1024);
    // Raw points on a 0..1024 scale: the mapping divides by the span exactly.
    for (const auto& [offset, inside] : {std::pair{7.0f, true}, std::pair{8.0f, false}}) {
        calibrator.SetRect(0.0f, 1024.0f, 1024.0f, 0.0f);
        calibrator.SetCorner(0, offset, 1024.0f - offset);
        EXPECT_EQ(calibrator.CheckCorner(0), inside) << offset;
        calibrator.SetCorner(0, 0.0f, 1024.0f - offset);
        EXPECT_EQ(calibrator.CheckCorner(0), inside) << offset << " across only";
    }
}

TEST_F(TouchCalibration, OkStoresTheCornersCancelPutsThemBack)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    calibrator.SetRect(0.1f, 0.9f, 0.9f, 0.1f);
    {
        CCalibrateTouchBox dialog(calibrator, 4, nullptr);
        EXPECT_TRUE(calibrator.IsCalibrating());
        Touch(0.3f, 0.7f);
        dialog.reject();
        EXPECT_FALSE(calibrator.IsCalibrating());
        EXPECT_FALSE(calibrator.CapturePoint(0.5f, 0.5f)) << "no dialog takes touches";
    }
    float x = 0;
    float y = 0;
    calibrator.GetCorner(0, &x, &y);
    EXPECT_EQ(QPointF(x, y), QPointF(0.1f, 0.9f));
    CCalibrateTouchBox dialog(calibrator, 4, nullptr);
    Touch(0.125f, 0.875f);
    dialog.accept();
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch FB 4 Top Left X"), {}),
              QStringLiteral("0.125000"));
    EXPECT_EQ(store.GetProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch FB 4 Top Left Y"), {}),
              QStringLiteral("0.875000"));
}

} // namespace
