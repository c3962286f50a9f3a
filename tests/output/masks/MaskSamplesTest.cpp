// The mask target of a virtual output takes the sample count of the target
// the output draws into (4 samples at every antialias mode above 0), not
// the mode's number (which gave 2 samples at modes 2 and 3, 5 at mode 5 and
// 8 at mode 8), and a masked layer shows only under its mask at every mode.

#include "../../support/scene/SolidBox.h"

#include "gl/DualGL.h"
#include "output/OutputChannel.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

namespace {

constexpr int32_t kSamplesFrameWidth = 720;

std::array<uint8_t, 4> SamplesFramePixel(const std::vector<uint8_t>& frame, int32_t x, int32_t y)
{
    const uint8_t* p = frame.data() + (static_cast<size_t>(y) * kSamplesFrameWidth + x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

CNode* PlaceSamplesBox(CSceneGraph& scene, orvia::test::SolidBox* box, double x, double y, double z)
{
    auto* node = new CNode(box, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false);
    return node;
}

TEST(MaskSamples, AMaskedLayerShowsOnlyUnderItsMaskAtEveryAntialiasMode)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    orvia::CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + 3);
    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    scene.SetMaskingMode(4);
    auto* box = new orvia::test::SolidBox(0.0f, 1.0f, 0.0f, 300.0f, 300.0f);
    CNode* boxNode = PlaceSamplesBox(scene, box, 50.0, 50.0, 0.0);
    box->SetRenderLayerBits(0x1);
    auto* mask = new orvia::test::SolidBox(0.0f, 1.0f, 0.0f, 100.0f, 100.0f);
    CNode* maskNode = PlaceSamplesBox(scene, mask, 100.0, 150.0, -1.0);
    mask->SetRenderLayerBits(0x1);
    mask->SetMaskObject(true);

    using Rgba = std::array<uint8_t, 4>;
    const Rgba green{0, 255, 0, 255};
    const Rgba clear{0, 0, 0, 0};
    orvia::CFrameBuffer& buffer = output;
    const std::vector<orvia::CPlayItem*> items{&item};
    for (int32_t mode : {2, 3, 5, 8, 0}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        buffer.SetAntialiasSetting(mode);
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(orvia::CFrameBufferVirtual::kNoLimit));
        EXPECT_EQ(output.GetMasks().GetSampleCount(), mode == 0 ? 0 : 4) << "the capture target's";
        for (int32_t frame = 0; frame < 2; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &items});
        ASSERT_TRUE(buffer.FinishOutput(2, 5));
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
        EXPECT_EQ(buffer.GetErrorMessage(), QString());
        const std::vector<uint8_t> frame = output.GetOutputWindow()->GetBitmap();
        ASSERT_EQ(frame.size(), static_cast<size_t>(kSamplesFrameWidth) * 486 * 4);
        EXPECT_EQ(SamplesFramePixel(frame, 150, 200), green) << "under the mask";
        EXPECT_EQ(SamplesFramePixel(frame, 75, 200), clear) << "beside the mask";
        EXPECT_EQ(SamplesFramePixel(frame, 300, 100), clear) << "beside the mask";
    }
    boxNode->Release();
    maskNode->Release();
    scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
