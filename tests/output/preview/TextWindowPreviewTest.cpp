// A message of a text window previewed from one virtual output onto another
// shows, pixel for pixel, what the output shows on air: the window placed in
// the output's pixels in a scene without a camera, and placed in front of
// the scene's perspective camera (every new message has one) on its line of
// sight, which puts its lower left corner at the picture's centre. The same
// window placed in canvas pixels in front of that camera lies far outside
// the picture on air, and so in the preview too (an all-zero still).

#include "gl/DualGL.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "support/CanvasCamera.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace text_window_preview_test {

using orvia::CFrameBufferVirtual;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;
constexpr int32_t kWindowWidth = 300;
constexpr int32_t kWindowHeight = 40;
// The message runs frames 0 to 3 and stands still.
constexpr int32_t kLastFrame = 3;

// The covered pixels' box (rows from the bottom, as frames store them).
struct CoveredBox
{
    int32_t count = 0;
    int32_t left = kWidth;
    int32_t bottom = kHeight;
    int32_t right = -1;
    int32_t top = -1;
};

CoveredBox CoveredIn(const std::vector<uint8_t>& pixels)
{
    CoveredBox box;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            if (pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] == 0)
                continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    return box;
}

struct PreviewCase
{
    const char* what;
    bool camera;    // the scene holds the default perspective camera
    double x, y, z; // the window node's place
    int32_t left, bottom; // where its lower left corner lands; -1: off the picture
};

class TextWindowPreview : public ::testing::TestWithParam<PreviewCase>
{
protected:
    void SetUp() override
    {
        if (!orvia::EglContext::Root())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CDualGL::Register();
        orvia::test::RegisterCanvasCameraKinds();
        orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 4);
        const int32_t base = static_cast<int32_t>(getpid() % 100000) * 10;
        m_source = std::make_unique<CFrameBufferVirtual>(nullptr, 0);
        m_source->SetNumber(base + 1);
        m_source->SetFrameRate(120.0);
        m_target = std::make_unique<CFrameBufferVirtual>(nullptr, 0);
        m_target->SetNumber(base + 2);
        const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
        m_view = std::make_unique<orvia::CFrameBufferTextView>(standard, kWidth, kHeight,
                                                               orvia::CViewAngle(0, 0, kWidth, kHeight), true);
        m_view->SetDocumentView(false);
        m_host.AddOutput(*m_source, *m_view);
        const PreviewCase& c = GetParam();
        // Two copies of the message: one for the canvas, one for the air.
        m_canvasItem = MakeMessage(c);
        m_airItem = MakeMessage(c);
    }

    void TearDown() override
    {
        if (!m_source)
            return;
        for (CNode* node : m_nodes)
            node->Release();
        m_host.RemoveOutput(*m_source);
    }

    orvia::CPlayItem* MakeMessage(const PreviewCase& c)
    {
        auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
        CSceneGraph& scene = *item->GetScene();
        scene.SetDefaultFrameBuffer(m_source.get());
        if (c.camera) {
            CNode* camera = scene.CreateDefaultCamera(1);
            EXPECT_NE(camera, nullptr);
            if (camera) {
                camera->AddRef();
                scene.AddLink(camera, nullptr, -1, true);
                camera->SetEndFrame(kLastFrame, false, false);
                m_nodes.push_back(camera);
            }
        }
        auto* window = new CWindow2D(CWindow2D::kText);
        auto* node = new CNode(window, &scene, true);
        node->AddRef();
        scene.AddLink(node, nullptr, -1, true);
        node->SetKeyFrame(orvia::attr::XPosition, 0, c.x, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::YPosition, 0, c.y, 0, 0, nullptr, false);
        node->SetKeyFrame(orvia::attr::ZPosition, 0, c.z, 0, 0, nullptr, false);
        node->SetEndFrame(kLastFrame, false, false);
        m_nodes.push_back(node);
        window->SetSize(kWindowWidth, kWindowHeight);
        window->SetWindowRect({0, 0, kWindowWidth, kWindowHeight});
        window->LegacyWindow().Resize({0, 0, kWindowWidth, kWindowHeight});
        window->LegacyWindow().DLObject().AddWideText(QStringLiteral("Preview text"));
        CMyDisplayData& data = window->LegacyWindow().DisplayData();
        data.Layout();
        for (const auto& element : data.ElementList().Elements())
            if (element->Kind() == 0)
                window->CacheChar(static_cast<CMyCharObj*>(element.get()));
        return item;
    }

    orvia::COutputTextWindowHost m_host;
    orvia::ScopedService<orvia::ITextWindowHost> m_hostService{&m_host};
    std::unique_ptr<CFrameBufferVirtual> m_source;
    std::unique_ptr<CFrameBufferVirtual> m_target;
    std::unique_ptr<orvia::CFrameBufferTextView> m_view;
    orvia::CPlayItem* m_canvasItem = nullptr; // the canvas owns it once placed
    orvia::CPlayItem* m_airItem = nullptr;    // the output's scene manager owns it once added
    std::vector<CNode*> m_nodes;
};

TEST_P(TextWindowPreview, TheStillShowsWhatTheOutputShowsOnAir)
{
    const PreviewCase& c = GetParam();
    m_source->PlaceItemOnCanvas(m_canvasItem, QStringLiteral("Preview"), false);
    orvia::CFrameBuffer& source = *m_source;
    ASSERT_TRUE(source.PreviewTo(m_target.get()));
    const std::vector<uint8_t> still = m_target->GetOutputWindow()->GetBitmap();
    ASSERT_EQ(still.size(), static_cast<size_t>(kWidth) * kHeight * 4);

    orvia::CSceneManager& onAir = *m_source->GetOutputSceneManager();
    ASSERT_GE(onAir.AddScene(m_airItem, 0x6000, false), 0);
    ASSERT_TRUE(onAir.StartOutput());
    ASSERT_TRUE(onAir.FinishPlay(60000));
    const std::vector<uint8_t> aired = m_source->GetOutputWindow()->GetBitmap();
    ASSERT_EQ(aired.size(), still.size());
    EXPECT_TRUE(aired == still) << "the still differs from the frame on air";

    const CoveredBox box = CoveredIn(still);
    if (c.left < 0) {
        EXPECT_EQ(box.count, 0) << "the window shows";
        return;
    }
    EXPECT_GT(box.count, 100) << "the text left no pixels";
    EXPECT_GE(box.left, c.left - 2);
    EXPECT_LE(box.right, c.left + kWindowWidth + 2);
    EXPECT_GE(box.bottom, c.bottom - 2);
    EXPECT_LE(box.top, c.bottom + kWindowHeight + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, TextWindowPreview,
    ::testing::Values(PreviewCase{"InOutputPixels", false, 60.0, 100.0, 1.0, 60, 100},
                      PreviewCase{"InFrontOfTheCamera", true, 0.0, 0.0, 0.5, kWidth / 2, kHeight / 2},
                      PreviewCase{"InCanvasPixelsInFrontOfTheCamera", true, 60.0, 100.0, 1.0, -1, -1}),
    [](const ::testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.what); });

} // namespace text_window_preview_test

