// The text window's glowing edge on air: a text window with an orange edge
// offset 10 pixels to the right, in a scene played to the virtual output by
// its play thread through the scene's camera; the frames are read back as
// another program reads the shared frames. The edge shows beside the text;
// without it the same window shows no orange at all.

#include "EffectTestSupport.h"

#include "effects/glow/Glow2DWnd.h"
#include "gl/CS.h"
#include "gl/DualGL.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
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

#include <array>
#include <memory>
#include <vector>

namespace text_window_glow_on_air_test {

using orvia::CFrameBufferVirtual;
using orvia::CSharedFrameReader;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 486;
constexpr int32_t kFrames = 3;

class SilentFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

// Pixels of the orange edge: red well above blue.
int32_t OrangePixels(const std::vector<uint8_t>& pixels, bool bgra)
{
    int32_t orange = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int red = bgra ? pixels[i + 2] : pixels[i];
        const int blue = bgra ? pixels[i] : pixels[i + 2];
        orange += (red > 90 && red > blue + 60) ? 1 : 0;
    }
    return orange;
}

// Plays one text window, with or without its edge, and gives the last
// frame the output published (empty when the play failed).
std::vector<uint8_t> PlayWindow(bool withEdge, bool* bgra)
{
    CDualGL::Register();
    orvia::ServiceOrDefault<CRegistryStore>().SetDword(QStringLiteral("Preference"), QStringLiteral("SHARED BUFFER COUNT"), 16);
    orvia::test::effects::InstalledEffects effects;
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    orvia::COutputTextWindowHost host;
    orvia::ScopedService<orvia::ITextWindowHost> hostService{&host};
    CFrameBufferVirtual output(nullptr, 0);
    output.SetNumber(static_cast<int32_t>(getpid() % 1000000) + (withEdge ? 1 : 0));
    output.SetFrameRate(120.0);
    const CS standard(kWidth, kHeight, 1, 1, 0, 0, 29.97f);
    output.SetResolution(standard);
    orvia::CFrameBufferTextView view(standard, kWidth, kHeight, orvia::CViewAngle(0, 0, kWidth, kHeight), true);
    view.SetDocumentView(false);
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&output);
    orvia::test::AddCanvasCamera(scene, kFrames - 1);

    auto* window = new CWindow2D(CWindow2D::kText);
    auto* node = new CNode(window, &scene, true);
    node->AddRef();
    scene.AddLink(node, nullptr, -1, true);
    const std::array<double, 3> at = orvia::test::SceneAtPixel(standard, 200, 200);
    node->SetKeyFrame(orvia::attr::XPosition, 0, at[0], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::YPosition, 0, at[1], 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, at[2], 0, 0, nullptr, false);
    node->SetEndFrame(kFrames - 1, false, false);
    constexpr int32_t kWindowWidth = 240;
    constexpr int32_t kWindowHeight = 60;
    window->SetSize(kWindowWidth, kWindowHeight);
    window->SetWindowRect({0, 0, kWindowWidth, kWindowHeight});
    window->LegacyWindow().Resize({0, 0, kWindowWidth, kWindowHeight});
    window->LegacyWindow().DLObject().AddWideText(QStringLiteral("EDGE"));
    CMyDisplayData& data = window->LegacyWindow().DisplayData();
    data.Layout();
    for (const auto& element : data.ElementList().Elements())
        if (element->Kind() == 0)
            window->CacheChar(static_cast<CMyCharObj*>(element.get()));
    if (withEdge) {
        // As a message brings it: read from its stored form into an edge the
        // effect classes make, its GL objects made at its first draw on the
        // play thread.
        const orvia::test::effects::Bytes stored = orvia::test::effects::Store([](CArchive& ar) {
            CGlow2DWnd edge(nullptr);
            edge.SetOffset(10.0f, 0.0f);
            edge.SetBlurSteps(3);
            for (auto corner : {CGlow2DWnd::kBottomLeft, CGlow2DWnd::kTopLeft, CGlow2DWnd::kTopRight,
                                CGlow2DWnd::kBottomRight}) {
                edge.SetCornerColour(corner, {1.0f, 0.5f, 0.0f, 1.0f});
            }
            edge.SetStrength(1.6f);
            edge.Serialize(ar);
        });
        std::unique_ptr<orvia::IObjectEffect> edge(window->CreateObjectEffect(orvia::effects::kTextWindowGlow));
        if (!edge || orvia::test::effects::Load(stored, [&](CArchive& ar) {
                         dynamic_cast<orvia::IRecordPart&>(*edge).Serialize(ar);
                     }) != -1) {
            ADD_FAILURE() << "the edge does not load";
            node->Release();
            return {};
        }
        window->InsertObjectEffect(std::move(edge), -1);
    }

    host.AddOutput(output, view);
    std::vector<uint8_t> last;
    orvia::CSceneManager& onAir = *output.GetOutputSceneManager();
    if (onAir.AddScene(item, 0x6000, false) >= 0 && onAir.StartOutput() && onAir.FinishPlay(60000)) {
        CSharedFrameReader reader;
        if (reader.Open(output.GetNumber())) {
            *bgra = reader.GetPixelFormat() == GL_BGRA;
            std::vector<uint8_t> pixels;
            int32_t frame = -1;
            CSharedFrameReader::Result read = CSharedFrameReader::Result::Frame;
            while ((read = reader.ReadNext(&pixels, &frame)) != CSharedFrameReader::Result::Nothing
                   && read != CSharedFrameReader::Result::Broken) {
                if (read == CSharedFrameReader::Result::Frame)
                    last = pixels;
            }
        }
    }
    output.StopPlayThreads();
    host.RemoveOutput(output);
    node->Release();
    return last;
}

TEST(TextWindowGlowOnAir, TheEdgeShowsBesideTheTextOnTheOutput)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    bool bgra = true;
    const std::vector<uint8_t> plain = PlayWindow(false, &bgra);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(OrangePixels(plain, bgra), 0);
    const std::vector<uint8_t> edged = PlayWindow(true, &bgra);
    ASSERT_FALSE(edged.empty());
    EXPECT_GT(OrangePixels(edged, bgra), 300);
}

} // namespace text_window_glow_on_air_test
