// The virtual output follows its antialias setting: each play after a change
// of the setting draws on contexts made with the new multisample mode, and
// the capture target and masks made on the old context are made again on
// the new one, so the frame still shows what the scene draws.

#include "../../support/scene/SceneTestSupport.h"
#include "../../support/scene/SolidBox.h"
#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "gl/PBufferContext.h"
#include "output/OutputChannel.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <unistd.h>

namespace virtual_antialias_test {

using orvia::CFrameBufferVirtual;

constexpr int32_t kFrameWidth = 720;


// The pixel (x, y from the bottom) of a bottom-up BGRA frame, as RGBA.
std::array<uint8_t, 4> FramePixel(const std::vector<uint8_t>& frame, int32_t x, int32_t y)
{
    const uint8_t* p = frame.data() + (static_cast<size_t>(y) * kFrameWidth + x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

TEST(VirtualAntialias, EachPlayDrawsOnContextsOfTheSettingAtItsStart)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    CFrameBufferVirtual output(nullptr, 0); // 720 x 486
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    auto* node = new CNode(new orvia::test::SolidBox(0.0f, 1.0f, 0.0f, 200.0f, 100.0f), &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(orvia::attr::XPosition, 0, 100.0, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, 100.0, 0, 0, nullptr, false);

    using Rgba = std::array<uint8_t, 4>;
    const Rgba green{0, 255, 0, 255};
    const Rgba clear{0, 0, 0, 0};
    struct Case
    {
        int32_t mode;
        bool remade; // a new primary context for this play
    };
    // 4 and 5 capture with the same samples: the target is still made again.
    const Case cases[] = {{0, true}, {4, true}, {4, false}, {5, true}, {0, true}};
    orvia::CFrameBuffer& buffer = output;
    const std::vector<orvia::CPlayItem*> items{&item};
    int32_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // As the manager gives a buffer its stored "FSASETTING".
        buffer.SetAntialiasSetting(c.mode);
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
        for (int32_t frame = 0; frame < 2; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &items});
        ASSERT_TRUE(buffer.FinishOutput(2, 5));
        buffer.SetPlaying(false);
        buffer.SetRunning(false);

        CPBufferContext* primary = output.GetContexts().GetPrimary();
        ASSERT_NE(primary, nullptr);
        EXPECT_EQ(primary->GetRequestedMode(), c.mode);
        EXPECT_EQ(output.GetContexts().GetCreatedCount(), made + (c.remade ? 1 : 0));
        made = output.GetContexts().GetCreatedCount();
        ASSERT_EQ(output.GetLastShownFrame(), 1);
        const std::vector<uint8_t> frame = output.GetOutputWindow()->GetBitmap();
        ASSERT_EQ(frame.size(), static_cast<size_t>(kFrameWidth) * 486 * 4);
        EXPECT_EQ(FramePixel(frame, 200, 150), green) << "inside the box";
        EXPECT_EQ(FramePixel(frame, 500, 300), clear) << "outside the box";
    }
    node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
}

// Masks made on the contexts of one mode are made again on those of the
// next: a masked layer shows only under its mask at every mode.
TEST(VirtualAntialias, AMaskedLayerShowsOnlyUnderItsMaskAtEveryMode)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + 2);
    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    scene.SetMaskingMode(4);
    auto* box = new orvia::test::SolidBox(0.0f, 1.0f, 0.0f, 300.0f, 300.0f);
    auto* boxNode = new CNode(box, &scene, true);
    boxNode->AddRef();
    ASSERT_GE(scene.AddLink(boxNode, nullptr, -1, true), 0);
    boxNode->SetKeyFrame(orvia::attr::XPosition, 0, 50.0, 0, 0, nullptr, false);
    boxNode->SetKeyFrame(orvia::attr::YPosition, 0, 50.0, 0, 0, nullptr, false);
    box->SetRenderLayerBits(0x1);
    auto* mask = new orvia::test::SolidBox(0.0f, 1.0f, 0.0f, 100.0f, 100.0f);
    auto* maskNode = new CNode(mask, &scene, true);
    maskNode->AddRef();
    ASSERT_GE(scene.AddLink(maskNode, nullptr, -1, true), 0);
    maskNode->SetKeyFrame(orvia::attr::XPosition, 0, 100.0, 0, 0, nullptr, false);
    maskNode->SetKeyFrame(orvia::attr::YPosition, 0, 150.0, 0, 0, nullptr, false);
    maskNode->SetKeyFrame(orvia::attr::ZPosition, 0, -1.0, 0, 0, nullptr, false);
    mask->SetRenderLayerBits(0x1);
    mask->SetMaskObject(true);

    using Rgba = std::array<uint8_t, 4>;
    const Rgba green{0, 255, 0, 255};
    const Rgba clear{0, 0, 0, 0};
    orvia::CFrameBuffer& buffer = output;
    const std::vector<orvia::CPlayItem*> items{&item};
    for (int32_t mode : {0, 1, 4, 6}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        buffer.SetAntialiasSetting(mode);
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
        for (int32_t frame = 0; frame < 2; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &items});
        ASSERT_TRUE(buffer.FinishOutput(2, 5));
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
        EXPECT_EQ(buffer.GetErrorMessage(), QString());
        const std::vector<uint8_t> frame = output.GetOutputWindow()->GetBitmap();
        ASSERT_EQ(frame.size(), static_cast<size_t>(kFrameWidth) * 486 * 4);
        EXPECT_EQ(FramePixel(frame, 150, 200), green) << "under the mask";
        EXPECT_EQ(FramePixel(frame, 75, 200), clear) << "beside the mask";
    }
    boxNode->Release();
    maskNode->Release();
    scene.SetDefaultFrameBuffer(nullptr);
}

// A redraw while nothing plays follows the setting as well.
TEST(VirtualAntialias, ARedrawMakesTheContextForTheNewMode)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + 1);
    orvia::CFrameBuffer& buffer = output;
    buffer.RedrawOutput(false);
    ASSERT_NE(output.GetContexts().GetPrimary(), nullptr);
    EXPECT_EQ(output.GetContexts().GetPrimary()->GetRequestedMode(), 0);
    buffer.SetAntialiasSetting(3);
    buffer.RedrawOutput(false);
    ASSERT_NE(output.GetContexts().GetPrimary(), nullptr);
    EXPECT_EQ(output.GetContexts().GetPrimary()->GetRequestedMode(), 3);
    EXPECT_EQ(output.GetRenderContext(false), output.GetContexts().GetPrimary());
}

} // namespace virtual_antialias_test
