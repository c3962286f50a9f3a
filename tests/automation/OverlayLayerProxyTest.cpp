// The overlay-layer proxy over a touch layer whose calibrator keeps four
// corners, as the touch subsystem's does: a rectangle given in any order
// reads back as the corners' bounding box (top the larger y), a rectangle
// proxy of another kind sets zeros, and without a layer nothing is drawn.

#include "automation/appproxies/OverlayLayerProxy.h"
#include "automation/appproxies/RectProxy.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferLiveness.h"
#include "output/ports/OverlayLayer.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/threads/UiThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A calibrator of four corner points: (left, top), (right, top), (left,
// bottom), (right, bottom) when set; their bounding box when read.
class CornerCalibratedLayer : public IOverlayLayer
{
public:
    bool RefreshLayerObject() override { return true; }
    bool SetCalibratorRect(const float rect[4]) override
    {
        const float left = rect[0], right = rect[1], top = rect[2], bottom = rect[3];
        corners = {{{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
        return true;
    }
    bool GetCalibratorRect(float rect[4]) const override
    {
        float minX = corners[0][0], maxX = minX, minY = corners[0][1], maxY = minY;
        for (const auto& corner : corners) {
            minX = std::min(minX, corner[0]);
            maxX = std::max(maxX, corner[0]);
            minY = std::min(minY, corner[1]);
            maxY = std::max(maxY, corner[1]);
        }
        rect[0] = minX;
        rect[1] = maxX;
        rect[2] = maxY;
        rect[3] = minY;
        return true;
    }
    bool GetDrawTouchLoc() const override { return draw; }
    void SetDrawTouchLoc(bool on) override { draw = on; }

    std::array<std::array<float, 2>, 4> corners{};
    bool draw = false;
};

struct ReadRect
{
    float left, right, top, bottom;
};

ReadRect ReadCalibrator(COverlayLayerProxy& proxy)
{
    CDispatchObject* read = proxy.GetCalibratorRect();
    auto* rect = dynamic_cast<CFloatRectProxy*>(read);
    EXPECT_NE(rect, nullptr);
    const ReadRect values = rect ? ReadRect{rect->GetLeft(), rect->GetRight(), rect->GetTop(), rect->GetBottom()}
                                 : ReadRect{-1, -1, -1, -1};
    if (read)
        read->Release();
    return values;
}

class OverlayLayerProxyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UiThread::Initialize();
        auto layer = std::make_unique<CornerCalibratedLayer>();
        m_layer = layer.get();
        m_buffer.SetOverlayLayer(std::move(layer));
        m_proxy = new COverlayLayerProxy(&m_buffer, FrameBufferLivenessToken(m_buffer));
    }
    void TearDown() override { m_proxy->Release(); }

    CFrameBuffer m_buffer{nullptr};
    CornerCalibratedLayer* m_layer = nullptr;
    COverlayLayerProxy* m_proxy = nullptr;
};

TEST_F(OverlayLayerProxyTest, ARectangleReadsBackAsItsCornersBoundingBox)
{
    const struct
    {
        float x, y, x2, y2;
        ReadRect read;
    } cases[] = {
        {0.1F, 0.9F, 0.8F, 0.2F, {0.1F, 0.8F, 0.9F, 0.2F}},
        {0.0F, 0.0F, 1.0F, 1.0F, {0.0F, 1.0F, 1.0F, 0.0F}},
        {0.9F, 0.5F, -0.5F, 3.0F, {-0.5F, 0.9F, 3.0F, 0.5F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.x2 << ", " << c.y2);
        m_proxy->AssignCalibratorRect(c.x, c.y, c.x2, c.y2);
        const ReadRect read = ReadCalibrator(*m_proxy);
        EXPECT_FLOAT_EQ(read.left, c.read.left);
        EXPECT_FLOAT_EQ(read.right, c.read.right);
        EXPECT_FLOAT_EQ(read.top, c.read.top);
        EXPECT_FLOAT_EQ(read.bottom, c.read.bottom);
        EXPECT_GE(read.top, read.bottom);
    }
}

TEST_F(OverlayLayerProxyTest, ARectangleOfAnotherKindSetsZerosAndNoLayerDrawsNothing)
{
    m_proxy->AssignCalibratorRect(0.1F, 0.9F, 0.8F, 0.2F);
    auto* integers = new CRectProxy(1, 2, 3, 4);
    m_proxy->SetCalibratorRect(integers);
    integers->Release();
    const ReadRect read = ReadCalibrator(*m_proxy);
    EXPECT_EQ(read.left, 0.0F);
    EXPECT_EQ(read.right, 0.0F);
    EXPECT_EQ(read.top, 0.0F);
    EXPECT_EQ(read.bottom, 0.0F);

    m_proxy->SetDrawTouchLoc(true);
    EXPECT_TRUE(m_layer->draw);
    EXPECT_TRUE(m_proxy->GetDrawTouchLoc());
    m_buffer.SetOverlayLayer(nullptr);
    EXPECT_FALSE(m_proxy->GetDrawTouchLoc()) << "no layer";
    m_proxy->SetDrawTouchLoc(true);
    EXPECT_FALSE(m_proxy->GetDrawTouchLoc());
}

} // namespace
