// Dual rendering through GL(3): the host driver first, then the renderer
// hardware (the simulated board, loaded from the folder the setting names),
// whose results are returned; and one frame drawn through it gives the same
// picture on both.

#include "gl/SimRendererSupport.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/Image.h"
#include "platform/egl/ImageCompare.h"
#include "platform/registry/RegistryStore.h"
#include "support/TempDir.h"
#include "support/gl/HostGLSurfaceTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orvia::test {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class DualRenderTest : public HostGLSurfaceTest<>
{
protected:
    DualRenderTest() : HostGLSurfaceTest(kWidth, kHeight), m_board(SimRendererFolder()) {}

    void SetUp() override
    {
        HostGLSurfaceTest::SetUp();
        if (!Ready())
            return;
        ASSERT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString("Settings", "Renderer Library Folder",
                                                                   QString::fromStdString(SimRendererFolder())));
        m_zarn = orvia::ServiceOrDefault<CDualGL>().ZarnGL();
        m_zarn->LoadFunctionTable();
        ASSERT_TRUE(m_zarn->RendererTable().Loaded()) << "the setting names the simulated board";
        m_board.Reset();
        m_board.Set("width", kWidth);
        m_board.Set("height", kHeight);
        m_context = GL(ContextTypeZarn)->CreateContext(0, nullptr);
        ASSERT_NE(m_context, nullptr);
        ASSERT_TRUE(GL(ContextTypeZarn)->MakeCurrent(m_context, nullptr));
        m_board.TakeLines();
    }
    void TearDown() override
    {
        if (m_zarn) {
            m_zarn->MakeCurrent(nullptr, nullptr);
            if (m_context)
                m_zarn->DeleteContext(m_context);
            m_zarn->UnloadFunctionTable();
        }
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString("Settings", "Renderer Library Folder", "");
        HostGLSurfaceTest::TearDown();
    }

    SimBoard m_board;
    CZarnGL* m_zarn = nullptr;
    void* m_context = nullptr;
};

TEST_F(DualRenderTest, TheMembersAreTheObjectsGLHandsOut)
{
    EXPECT_EQ(orvia::ServiceOrDefault<CDualGL>().ZarnGL(), GL(ContextTypeZarn));
    EXPECT_EQ(orvia::ServiceOrDefault<CDualGL>().WinGL(), GL(ContextTypeWin));
    EXPECT_EQ(&orvia::ServiceOrDefault<CDualGL>(), GL(ContextTypeDual));
}

TEST_F(DualRenderTest, ResultsAndOutputsAreTheRenderersWhenBothAnswer)
{
    CGL* host = GL(ContextTypeWin);
    CGL* renderer = GL(ContextTypeZarn);
    CGL* dual = GL(ContextTypeDual);
    host->Enable(GL_BLEND, nullptr);
    renderer->Disable(GL_BLEND, nullptr);
    EXPECT_FALSE(dual->IsEnabled(GL_BLEND));
    EXPECT_EQ(m_board.TakeLinesOf("glIsEnabled").size(), 1u);

    host->Viewport(1, 2, 30, 20);
    renderer->Viewport(5, 6, 40, 10);
    int viewport[4] = {};
    dual->GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 5);
    EXPECT_EQ(viewport[2], 40);
    // The host was asked as well, first: its own answer stays its own.
    int hostViewport[4] = {};
    host->GetIntegerv(GL_VIEWPORT, hostViewport);
    EXPECT_EQ(hostViewport[0], 1);

    unsigned int texture = 0;
    dual->GenTextures(1, &texture);
    EXPECT_EQ(m_board.TakeLinesOf("glGenTextures").size(), 1u);
    dual->DeleteTextures(1, &texture);
    EXPECT_EQ(m_board.TakeLinesOf("glDeleteTextures"),
              (std::vector<std::string>{"glDeleteTextures(1, {" + std::to_string(texture) + "})"}));
}

TEST_F(DualRenderTest, ClipPlanesAreReadFromTheRendererOnly)
{
    CGL* host = GL(ContextTypeWin);
    CGL* dual = GL(ContextTypeDual);
    const double hostPlane[4] = {1, 1, 1, 1};
    const double bothPlane[4] = {0, 1, 0, 2};
    dual->ClipPlane(GL_CLIP_PLANE1, bothPlane);
    host->ClipPlane(GL_CLIP_PLANE1, hostPlane);

    TempDir dir;
    const std::string path = dir.file("host-trace.txt");
    FILE* stream = std::fopen(path.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    host->Log(stream);
    double read[4] = {};
    dual->GetClipPlane(GL_CLIP_PLANE1, read);
    host->Log(nullptr);
    EXPECT_EQ(read[1], 1);
    EXPECT_EQ(read[3], 2);
    std::ifstream in(path);
    std::stringstream trace;
    trace << in.rdbuf();
    EXPECT_EQ(trace.str().find("GetClipPlane"), std::string::npos) << trace.str();
    EXPECT_TRUE(m_board.TakeLinesOf("glGetClipPlane").empty());
}

TEST_F(DualRenderTest, AFrameDrawnThroughBothGivesTheSamePictureOnBoth)
{
    CGL* dual = GL(ContextTypeDual);
    dual->Viewport(0, 0, kWidth, kHeight);
    dual->ClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    dual->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    dual->MatrixMode(GL_PROJECTION);
    dual->LoadIdentity();
    dual->Ortho(0, kWidth, 0, kHeight, -1, 1);
    dual->MatrixMode(GL_MODELVIEW);
    dual->LoadIdentity();
    dual->Translatef(4, 2, 0);
    dual->Begin(GL_TRIANGLES);
    dual->Color3f(1.0f, 0.5f, 0.0f);
    dual->Vertex2f(2, 2);
    dual->Color3f(0.0f, 1.0f, 0.5f);
    dual->Vertex2f(50, 6);
    dual->Color3f(0.2f, 0.2f, 1.0f);
    dual->Vertex2f(20, 40);
    dual->End();
    dual->Enable(GL_BLEND, nullptr);
    dual->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    dual->Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    dual->Recti(30, 20, 60, 44);
    dual->Finish();

    Image host;
    std::string error;
    ASSERT_TRUE(FrameReadback::ReadRect(0, 0, kWidth, kHeight, &host, &error)) << error;
    ASSERT_TRUE(GL(ContextTypeZarn)->SwapBuffers(nullptr));
    int width = 0;
    int height = 0;
    const std::vector<uint8_t> frame = m_board.Frame(m_context, &width, &height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth) * kHeight * 4);
    Image board(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(board.Row(y), frame.data() + static_cast<size_t>(kHeight - 1 - y) * kWidth * 4, kWidth * 4);

    // Something was drawn: the clear colour in a corner, the triangle's
    // colours elsewhere.
    EXPECT_EQ(host.Pixel(kWidth - 1, 0)[2], board.Pixel(kWidth - 1, 0)[2]);
    EXPECT_NE(host.PixelRGBA(0, kHeight - 1), host.PixelRGBA(10, kHeight - 8));
    const ImageDifference difference = CompareImages(board, host, 0);
    EXPECT_TRUE(difference.Matches()) << difference.differingPixels << " pixels differ by up to "
                                      << difference.maxChannelDifference;
}

} // namespace
} // namespace orvia::test
