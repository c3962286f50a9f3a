// The active canvas view as an image effect's settings dialog previews on
// it: the effect's preview moves the canvas view to the node's frame and
// draws it again; without a canvas view nothing moves.

#include "app/EffectCanvasView.h"

#include "effects/image/ImageEffect.h"
#include "mainframe/ports/CanvasView.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FrameRecordingView : public orvia::ICanvasView
{
public:
    bool IsLive() const override { return false; }
    void SetLive(bool) override {}
    void DrawNow() override { ++draws; }
    void ClearPendingText() override {}
    bool StartPlay() override { return false; }
    void TransferSceneToOutput() override {}
    void SetCurrentFrame(int32_t frame) override { frames.push_back(frame); }
    bool HasFocus() const override { return false; }
    void TakeFocus() override {}
    void ActivateFrame() override {}
    bool IsFrameBufferPlaying() const override { return false; }
    void PostStopCommand() override {}
    void SendEscape() override {}
    bool GetMaximumViewport(int32_t*, int32_t*) const override { return false; }
    std::vector<int32_t> frames;
    int draws = 0;
};

TEST(EffectCanvasView, APreviewMovesTheActiveCanvasViewToTheNodesFrame)
{
    orvia::CEffectCanvasView adapter;
    orvia::ScopedService<orvia::IEffectCanvasView> installed(&adapter);
    auto* image = new C2DObjectPrimitive;
    auto* node = new CNode(image, nullptr, true);
    node->AddRef();
    ASSERT_TRUE(node->ResizeTransformation(29.0f, 0, 0));
    node->SetStartFrame(10, true);
    image->SetImageEffect(orvia::CImageEffect::CreateEffect(1));
    auto* effect = dynamic_cast<orvia::CImageEffect*>(image->GetImageEffect());
    ASSERT_NE(effect, nullptr);
    effect->SetConfiguring(true);

    EXPECT_TRUE(effect->PreviewFrame(4, 0.25, true, true)) << "no canvas view: the value is kept";
    {
        FrameRecordingView view;
        orvia::ScopedService<orvia::ICanvasView> active(&view);
        EXPECT_TRUE(effect->PreviewFrame(5, 0.5, true, true));
        EXPECT_EQ(view.frames, std::vector<int32_t>{15}) << "the node's start + the offset";
        EXPECT_EQ(view.draws, 1);
        EXPECT_TRUE(effect->PreviewFrame(6, 0.75, true, false));
        EXPECT_EQ(view.frames.size(), 1u) << "drawn again where it is";
        EXPECT_EQ(view.draws, 2);
    }
    effect->SetConfiguring(false);
    node->Release();
}

} // namespace
