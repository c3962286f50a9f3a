// Masks in pictures: a scene in masking mode 4 played through the virtual
// output, a mask source on layer 1 cutting a red box on the same layer. The
// scene's mask pass draws into the buffer's mask target with the mask
// programs and the box is composited through it: the box shows only where
// the mask covers it, or only where it does not when the mask is inverted.

#include "../../support/scene/SceneTestSupport.h"
#include "../../support/scene/SolidBox.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "output/OutputChannel.h"
#include "output/masks/FrameBufferMasks.h"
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

#include <unistd.h>

namespace {

using orvia::CFrameBufferVirtual;

constexpr int32_t kMaskedFrameWidth = 720;
constexpr int32_t kMaskedFrameHeight = 486;


CNode* PlaceMaskTestBox(CSceneGraph& scene, orvia::test::SolidBox* box, double x, double y, double z)
{
    auto* node = new CNode(box, &scene, true);
    node->AddRef();
    EXPECT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(orvia::attr::XPosition, 0, x, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, y, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, z, 0, 0, nullptr, false);
    return node;
}

// The pixel (x, y from the bottom) of a bottom-up BGRA frame, as RGBA.
std::array<uint8_t, 4> MaskedPixelAt(const std::vector<uint8_t>& frame, int32_t x, int32_t y)
{
    const uint8_t* p = frame.data() + (static_cast<size_t>(y) * kMaskedFrameWidth + x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

TEST(MaskedOutput, AMaskLetsItsLayerShowOnlyWhereItCoversOrWhereItDoesNotWhenInverted)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    using Rgba = std::array<uint8_t, 4>;
    const Rgba red{255, 0, 0, 255};
    const Rgba clear{0, 0, 0, 0};
    struct Case
    {
        const char* what;
        bool inverted;
        Rgba underMask;   // inside the box and the mask
        Rgba besideMask;  // inside the box, outside the mask
    };
    const Case cases[] = {
        {"plain mask", false, red, clear},
        {"inverted mask", true, clear, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFrameBufferVirtual output(nullptr, 0);
        output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
        orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item.GetScene();
        scene.SetDefaultFrameBuffer(&output);
        scene.SetMaskingMode(4);
        // The box covers x 50 to 350, y 50 to 350; the mask x 100 to 200,
        // y 150 to 250.
        auto* box = new orvia::test::SolidBox(1.0f, 0.0f, 0.0f, 300.0f, 300.0f);
        CNode* boxNode = PlaceMaskTestBox(scene, box, 50.0, 50.0, 0.0);
        box->SetRenderLayerBits(0x1);
        auto* mask = new orvia::test::SolidBox(1.0f, 0.0f, 0.0f, 100.0f, 100.0f);
        CNode* maskNode = PlaceMaskTestBox(scene, mask, 100.0, 150.0, -1.0);
        mask->SetRenderLayerBits(0x1);
        mask->SetMaskObject(true);
        mask->SetMaskInverted(c.inverted);

        orvia::CFrameBuffer& buffer = output;
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
        const std::vector<orvia::CPlayItem*> items{&item};
        for (int32_t frame = 0; frame < 2; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &items});
        ASSERT_TRUE(buffer.FinishOutput(2, 5));
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
        ASSERT_EQ(output.GetLastShownFrame(), 1);
        EXPECT_EQ(buffer.GetErrorMessage(), QString());
        const std::vector<uint8_t> frame = output.GetOutputWindow()->GetBitmap();
        ASSERT_EQ(frame.size(), static_cast<size_t>(kMaskedFrameWidth) * kMaskedFrameHeight * 4);
        EXPECT_EQ(MaskedPixelAt(frame, 150, 200), c.underMask);
        EXPECT_EQ(MaskedPixelAt(frame, 75, 200), c.besideMask);
        EXPECT_EQ(MaskedPixelAt(frame, 300, 100), c.besideMask);
        EXPECT_EQ(MaskedPixelAt(frame, 500, 200), clear) << "outside the box";
        EXPECT_EQ(MaskedPixelAt(frame, 150, 400), clear) << "the mask itself is not drawn";
        EXPECT_EQ(output.GetMasks().GetThreadCount(), 0u) << "released with the play";

        boxNode->Release();
        maskNode->Release();
        scene.SetDefaultFrameBuffer(nullptr);
    }
}

} // namespace
