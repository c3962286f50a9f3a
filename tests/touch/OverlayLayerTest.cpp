// The overlay layers of the outputs: calibration, which touches count in
// either touch mode, the layer kinds and the map of touch screens.

#include "platform/registry/RegistryStore.h"
#include "support/LogCapture.h"
#include "support/gl/RecordingGL.h"
#include "touch/TouchLibraries.h"
#include "touch/TouchMode.h"
#include "touch/layers/OverlayCalibrator.h"
#include "touch/layers/TestOverlayLayer.h"
#include "touch/layers/TouchSensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using orvia::touch::COverlayCalibrator;
using orvia::touch::COverlayLayer;
using orvia::touch::CTestOverlayLayer;
using orvia::touch::TouchMode;

TEST(OverlayCalibrator, CornersStretchOntoTheUnitSquare)
{
    COverlayCalibrator calibrator;
    EXPECT_EQ(calibrator.MapPoint(5, 2.5f), QPointF(5, 2.5)) << "uncalibrated: unchanged";
    calibrator.SetCorner(0, 0, 10);
    calibrator.SetCorner(1, 10, 10);
    calibrator.SetCorner(2, 0, 0);
    calibrator.SetCorner(3, 10, 0);
    EXPECT_EQ(calibrator.MapPoint(5, 2.5f), QPointF(0.5, 0.25));
    EXPECT_EQ(calibrator.MapPoint(20, -10), QPointF(2, -1)) << "not clamped";
    calibrator.SetCorner(3, -1, 0);
    EXPECT_EQ(calibrator.MapPoint(5, 2.5f), QPointF(5, 2.5)) << "one unset corner: unchanged";
    EXPECT_FALSE(calibrator.SetCorner(4, 0, 0));
    float x = 0;
    float y = 0;
    EXPECT_FALSE(calibrator.GetCorner(-1, &x, &y));
}

TEST(OverlayCalibrator, CornersWithoutWidthCalibrateNothing)
{
    COverlayCalibrator calibrator;
    calibrator.SetRect(4, 4, 8, 2);
    EXPECT_EQ(calibrator.MapPoint(3, 5), QPointF(3, 5));
    calibrator.SetRect(1, 9, 3, 3);
    EXPECT_EQ(calibrator.MapPoint(3, 5), QPointF(3, 5));
}

TEST(OverlayCalibrator, RectanglesAndStoredCorners)
{
    COverlayCalibrator calibrator;
    calibrator.SetRect(1, 9, 8, 2);
    EXPECT_EQ(calibrator.GetRect(), (std::array<float, 4>{1, 9, 8, 2}));
    calibrator.SaveCalibration(2);
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(QStringLiteral("Preferences"),
                                                          QStringLiteral("Touch FB 2 Bottom Left Y")),
              QStringLiteral("2.000000"));
    COverlayCalibrator loaded;
    loaded.LoadCalibration(2);
    EXPECT_EQ(loaded.GetRect(), calibrator.GetRect());
    COverlayCalibrator none;
    none.LoadCalibration(7);
    EXPECT_EQ(none.MapPoint(0.3f, 0.4f), QPointF(0.3f, 0.4f));
}

TEST(OverlayCalibrator, CaptureFillsTheSelectedCorner)
{
    COverlayCalibrator calibrator;
    EXPECT_FALSE(calibrator.CapturePoint(1, 2)) << "no dialog open";
    int32_t selected = 2;
    int notices = 0;
    const COverlayCalibrator::CaptureTarget target{[&] { return selected; }, [&] { ++notices; }};
    calibrator.SetCaptureTarget(&target);
    EXPECT_TRUE(calibrator.CapturePoint(1, 2));
    float x = 0;
    float y = 0;
    calibrator.GetCorner(2, &x, &y);
    EXPECT_EQ(QPointF(x, y), QPointF(1, 2));
    selected = -1;
    EXPECT_TRUE(calibrator.CapturePoint(5, 5));
    EXPECT_EQ(notices, 2) << "told even without a corner";
    calibrator.SetCaptureTarget(nullptr);
}

class OverlayLayer : public ::testing::Test
{
protected:
    void SetUp() override { TouchMode::SetLiftoffMode(false); }
    void TearDown() override { TouchMode::SetLiftoffMode(false); }
    COverlayLayer::OutputSource Sink()
    {
        return [this](int32_t number, QPointF point) {
            numbers.push_back(number);
            points.push_back(point);
        };
    }
    std::vector<int32_t> numbers;
    std::vector<QPointF> points;
};

TEST_F(OverlayLayer, PointsThatCountGoToTheOutputAndAllMoveTheMarker)
{
    CTestOverlayLayer layer(3, Sink());
    EXPECT_EQ(layer.GetTouchLocation(), QPointF(-100, -100)) << "the marker stands off the output";
    layer.TakePoint(0.2f, 0.4f, false);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(layer.GetTouchLocation(), QPointF(0.2f, 0.4f));
    layer.TakePoint(0.6f, 0.1f, true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(numbers.front(), 3);
    EXPECT_EQ(points.front(), QPointF(0.6f, 0.1f));
    // The test layer has no calibrator.
    EXPECT_EQ(layer.GetCalibrator(), nullptr);
    float rect[4] = {};
    EXPECT_FALSE(layer.GetCalibratorRect(rect));
}

TEST_F(OverlayLayer, KindsAndTheirNames)
{
    using namespace orvia::touch;
    EXPECT_EQ(LayerKindForSensorKind(0), 0);
    EXPECT_EQ(LayerKindForSensorKind(4), 0);
    EXPECT_EQ(LayerKindForSensorKind(3), COverlayLayer::kKindHid);
    EXPECT_EQ(TouchSensorKindName(7), QStringLiteral("None"));
    EXPECT_EQ(TouchSensorKindName(3), QStringLiteral("HID"));

    orvia::test::LogCapture log;
    CTouchLibraries libraries;
    libraries.SetOutputSource(Sink());
    EXPECT_EQ(libraries.OverlayFactory(5, 2), nullptr);
    std::unique_ptr<COverlayLayer> test = libraries.OverlayFactory(COverlayLayer::kKindTest, 2);
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(test->GetDrawTouchLoc());
    EXPECT_EQ(log.Count("Touch", "created Test Layer for FB 2"), 1u);
    EXPECT_EQ(log.Count("Touch", "OverlayFactory"), 1u) << "kind 5 logs nothing";
}

TEST_F(OverlayLayer, MarkerIsDrawnAtTheTouchLocation)
{
    CTestOverlayLayer layer(1, Sink());
    layer.TakePoint(0.5f, 0.25f, false);
    orvia::test::RecordingGL gl;
    gl.Viewport(0, 0, 1920, 1080);
    gl.ClearCalls();
    layer.DrawTouchLocation(gl);
    const std::vector<std::string> calls = gl.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Vertex2i(957, 267)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Vertex2i(961, 271)"), calls.end());
    layer.SetDrawTouchLoc(false);
    gl.ClearCalls();
    layer.DrawTouchLocation(gl);
    EXPECT_TRUE(gl.Calls().empty());
}

} // namespace
