#pragma once

// Helpers of the texture-pool and vertex-buffer tests: pictures written to a
// temporary folder, the pool's log lines, and a fixture that draws through
// GL(-1) on a real EGL context.

#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvia::test {

// Four quadrants: red top left, green top right, blue bottom left, white
// bottom right (opaque).
uint32_t Quadrants(int x, int y, int width, int height);
Image QuadrantPicture(int width, int height);

// Writes a PNG; fails the test when it cannot.
std::string WriteTestPng(const TempDir& dir, const std::string& name, const Image& picture);
// Writes bytes that are no picture under a picture's name.
std::string WriteCorruptFile(const TempDir& dir, const std::string& name);
// The first `bytes` bytes of a valid PNG of the picture.
std::string WriteTruncatedPng(const TempDir& dir, const std::string& name, const Image& picture, size_t bytes);
// A layered Photoshop file: a composite of width x height, then one layer per
// entry (a plain colour of the given size at the given place, named).
struct TestLayer
{
    int width, height, left, top;
    const char* colour;   // an ImageMagick colour name
    const char* name;
};
std::string WriteLayeredPsd(const TempDir& dir, const std::string& name, int width, int height,
                            const std::vector<TestLayer>& layers);

// Collects the texture pool's log lines while it lives.
class TextureLogCapture
{
public:
    TextureLogCapture();
    ~TextureLogCapture();
    TextureLogCapture(const TextureLogCapture&) = delete;
    TextureLogCapture& operator=(const TextureLogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // Whether a line contains `text`, at `level` when it is not 0.
    bool Has(const std::string& text, int level = 0) const;

private:
    mutable std::mutex m_linesLock;  // guards m_lines
    std::vector<std::pair<int, std::string>> m_lines;
};

// Fixture of the tests that draw: the renderer objects registered with GL(),
// a pbuffer context current on the test's thread (made by UseContext), no
// context current and no deletion pending after the test.
class RenderGLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a width x height pbuffer context current on this thread; fails
    // the test when it cannot.
    EglContext* UseContext(int width, int height);
    // Sets a pixel-exact projection and clears to `background` (0xRRGGBBAA).
    static void BeginFrame(int width, int height, uint32_t background);
    // Reads the current context's surface (rows top first).
    static Image ReadFrame();

    std::unique_ptr<EglContext> m_context;
};

// Whether the image's pixel (x, y) from the top left is `colour` within a
// step of 2 per channel.
::testing::AssertionResult PixelNear(const Image& image, int x, int y, uint32_t colour);

} // namespace orvia::test
