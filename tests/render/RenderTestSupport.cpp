#include "RenderTestSupport.h"

#include "gl/CGL.h"
#include "gl/DualGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/FrameReadback.h"
#include "platform/egl/GLDeletionQueue.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/PngFile.h"
#include "render/TextureLog.h"

#include <cstdlib>

namespace orvia::test {

uint32_t Quadrants(int x, int y, int width, int height)
{
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom)
        return right ? 0x00FF00FFu : 0xFF0000FFu;
    return right ? 0xFFFFFFFFu : 0x0000FFFFu;
}

Image QuadrantPicture(int width, int height)
{
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.SetPixelRGBA(x, y, Quadrants(x, y, width, height));
    }
    return picture;
}

std::string WriteTestPng(const TempDir& dir, const std::string& name, const Image& picture)
{
    const std::string path = dir.file(name);
    std::string error;
    EXPECT_TRUE(WritePng(path, picture, &error)) << error;
    return path;
}

std::string WriteCorruptFile(const TempDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    writeFile(path, std::string("\x89PNG\r\n\x1a\nthis is not a picture at all", 36));
    return path;
}

std::string WriteTruncatedPng(const TempDir& dir, const std::string& name, const Image& picture, size_t bytes)
{
    std::vector<uint8_t> encoded;
    std::string error;
    EXPECT_TRUE(EncodePng(picture, &encoded, &error)) << error;
    const std::string path = dir.file(name);
    writeFile(path, std::string(encoded.begin(), encoded.begin() + std::min(bytes, encoded.size())));
    return path;
}

TextureLogCapture::TextureLogCapture()
{
    SetTextureLogSink([this](int32_t level, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_linesLock);
        m_lines.emplace_back(level, line);
    });
}

TextureLogCapture::~TextureLogCapture()
{
    SetTextureLogSink(nullptr);
}

std::vector<std::string> TextureLogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    std::vector<std::string> lines;
    for (const auto& [level, line] : m_lines)
        lines.push_back(line);
    return lines;
}

bool TextureLogCapture::Has(const std::string& text, int level) const
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    for (const auto& [lineLevel, line] : m_lines) {
        if (line.find(text) != std::string::npos && (level == 0 || level == lineLevel))
            return true;
    }
    return false;
}

void RenderGLTest::SetUp()
{
    ASSERT_NE(EglContext::Root(), nullptr) << "OpenGL cannot start: " << EglContext::RootError();
    CDualGL::Register();
    ASSERT_EQ(EglContext::Current(), nullptr);
    SetCurrentContextType(ContextTypeWin);
}

void RenderGLTest::TearDown()
{
    if (EglContext* current = EglContext::Current())
        current->DoneCurrent();
    // Whatever the test left for deferred deletion goes with the root.
    if (EglContext::Root() && EglContext::Root()->MakeCurrent())
        EglContext::Root()->DoneCurrent();
    m_context.reset();
    EXPECT_EQ(orvia::ServiceOrDefault<GLDeletionQueue>().Pending(), 0u);
}

EglContext* RenderGLTest::UseContext(int width, int height)
{
    EglContextOptions options;
    options.name = "render test";
    std::string error;
    m_context = EglContext::Create(width, height, options, &error);
    EXPECT_NE(m_context, nullptr) << error;
    if (m_context) {
        EXPECT_TRUE(m_context->MakeCurrent());
    }
    return m_context.get();
}

void RenderGLTest::BeginFrame(int width, int height, uint32_t background)
{
    CGL* gl = GL(ContextTypeCurrent);
    gl->Viewport(0, 0, width, height);
    gl->MatrixMode(GL_PROJECTION);
    gl->LoadIdentity();
    gl->Ortho(0.0, width, 0.0, height, -1.0, 1.0);
    gl->MatrixMode(GL_MODELVIEW);
    gl->LoadIdentity();
    gl->ClearColor(static_cast<float>(background >> 24) / 255.0f, static_cast<float>((background >> 16) & 255) / 255.0f,
                   static_cast<float>((background >> 8) & 255) / 255.0f, static_cast<float>(background & 255) / 255.0f);
    gl->Clear(GL_COLOR_BUFFER_BIT);
}

Image RenderGLTest::ReadFrame()
{
    Image image;
    std::string error;
    EXPECT_TRUE(FrameReadback::ReadSurface(&image, &error)) << error;
    return image;
}

::testing::AssertionResult PixelNear(const Image& image, int x, int y, uint32_t colour)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the image";
    const uint32_t actual = image.PixelRGBA(x, y);
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 255);
        const int b = static_cast<int>((colour >> shift) & 255);
        if (std::abs(a - b) > 2) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08X, expected 0x%08X", x, y, actual, colour);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace orvia::test
