// The key of an output frame: a lower third (a text window) played through
// the virtual output over transparent black. The frame is premultiplied with
// alpha equal to each pixel's coverage: no colour is above its alpha, and an
// edge pixel's colour is the text colour scaled by its alpha (blending the
// straight way into an empty buffer would leave alpha the square of the
// coverage instead). The frame, alpha channel included, is also compared
// with tests/data/output/lower_third_key.png (ORVIA_UPDATE_REFERENCES=1
// writes it anew).

#include "../OutputTestSupport.h"

#include "gl/DualGL.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputChannel.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/scenes/PlayItem.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"

#include "support/output/TextWindowSetup.h"
#include "support/CanvasCamera.h"
#include "support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <unistd.h>

namespace {

using orvia::test::PrepareText;
using orvia::CFrameBufferVirtual;

constexpr int kWidth = 720;
constexpr int kHeight = 486;

// The frame as straight-up RGBA rows, premultiplied as it was rendered.
orvia::Image ToImage(const std::vector<uint8_t>& bgraBottomUp)
{
    orvia::Image image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* source = bgraBottomUp.data() + static_cast<size_t>(kHeight - 1 - y) * kWidth * 4;
        uint8_t* target = image.Row(y);
        for (int x = 0; x < kWidth; ++x, source += 4, target += 4) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = source[3];
        }
    }
    return image;
}

TEST(OutputKey, ALowerThirdOverTransparentBlackKeepsAlphaEqualToCoverage)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000));
    const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
    orvia::CFrameBufferTextView view{standard, kWidth, kHeight, orvia::CViewAngle(0, 0, kWidth, kHeight), true};
    view.SetDocumentView(false);
    orvia::COutputTextWindowHost host;
    host.AddOutput(output, view);
    orvia::ScopedService<orvia::ITextWindowHost> hostService{&host};

    orvia::CPlayItem item(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item.GetScene();
    scene.SetDefaultFrameBuffer(&output);
    orvia::test::AddCanvasCamera(scene);
    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, &scene, true);
    node->AddRef();
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    const std::array<double, 3> at1 = orvia::test::SceneAtPixel(scene, 60.0, 60.0);
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::XPosition, 0, at1[0], 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::YPosition, 0, at1[1], 0, 0, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(orvia::attr::ZPosition, 0, at1[2], 0, 0, nullptr, false));

    orvia::CFrameBuffer& buffer = output;
    // On air: the output plays and runs the scene.
    buffer.SetRunning(true);
    buffer.SetPlaying(true);
    ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
    // The glyphs are cached in the output's context, current from here on.
    PrepareText(*window, 600, 100, QStringLiteral("Lower third"));
    ASSERT_TRUE(buffer.StartOutput(CFrameBufferVirtual::kNoLimit));
    const std::vector<orvia::CPlayItem*> items{&item};
    for (int32_t frame = 0; frame < 2; ++frame)
        EXPECT_EQ(buffer.OutputChannel().RunFrame({frame, false, &items}) & orvia::CFrameBuffer::kOutputFrameRendered,
                  orvia::CFrameBuffer::kOutputFrameRendered);
    ASSERT_TRUE(buffer.FinishOutput(2, 5));
    buffer.SetPlaying(false);
    buffer.SetRunning(false);
    ASSERT_EQ(output.GetLastShownFrame(), 1);
    const std::vector<uint8_t> frame = output.GetOutputWindow()->GetBitmap();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    const orvia::Image image = ToImage(frame);

    // The text's own colour, where it covers a pixel fully.
    int covered = 0;
    uint32_t colour[3] = {0, 0, 0};
    int edges = 0;
    int above = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            if (std::max({p[0], p[1], p[2]}) > p[3] + 1)
                ++above;
            if (p[3] == 255) {
                ++covered;
                for (int c = 0; c < 3; ++c)
                    colour[c] += p[c];
            } else if (p[3] > 0) {
                ++edges;
            }
        }
    }
    EXPECT_EQ(above, 0) << "a premultiplied frame has no colour above its alpha";
    ASSERT_GT(covered, 50) << "the text was drawn";
    ASSERT_GT(edges, 50) << "the text has antialiased edges";
    for (uint32_t& c : colour)
        c = (c + covered / 2) / covered;
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            if (p[3] == 0 || p[3] == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                if (std::abs(static_cast<int>(p[c]) - static_cast<int>(colour[c] * p[3] / 255)) > 3)
                    ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "edge colour = text colour x coverage, with alpha = coverage";
    orvia::test::ExpectImageMatchesReference(image, "output/lower_third_key", 3);

    node->Release();
    scene.SetDefaultFrameBuffer(nullptr);
    host.RemoveOutput(output);
}

} // namespace
