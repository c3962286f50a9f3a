// What the renderer object keeps on the host: the matrix mirror, the clip
// planes, deferred texture deletion, the out-of-memory flag and the
// separate-blend emulation.

#include "gl/ZarnGLTestSupport.h"
#include "gl/GLMatrix.h"

#include <gtest/gtest.h>

#include <array>

namespace orvia::test {
namespace {

using Lines = std::vector<std::string>;

std::array<double, 16> OrthoMatrix(double l, double r, double b, double t, double n, double f)
{
    std::array<double, 16> m{};
    m[0] = 2 / (r - l);
    m[5] = 2 / (t - b);
    m[10] = -2 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1;
    return m;
}

TEST_F(ZarnGLTest, TheMirrorAnswersMatrixQueriesOverTheBoard)
{
    m_gl->MatrixMode(GL_PROJECTION);
    m_gl->LoadIdentity();
    m_gl->Ortho(0, 720, 0, 486, -1, 1);
    // Change the board's matrix behind the mirror's back.
    reinterpret_cast<decltype(&::glLoadIdentity)>(m_zarn->GLTable()[GlVTable::Index::glLoadIdentity])();
    std::array<double, 16> read{};
    m_gl->GetDoublev(GL_PROJECTION_MATRIX, read.data());
    const std::array<double, 16> expected = OrthoMatrix(0, 720, 0, 486, -1, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(read[i], expected[i], 1e-12) << i;
    std::array<float, 16> readFloat{};
    m_gl->GetFloatv(GL_PROJECTION_MATRIX, readFloat.data());
    EXPECT_NEAR(readFloat[0], expected[0], 1e-6);
    // Other names keep the board's answer.
    int viewport[4] = {};
    m_gl->GetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
}

TEST_F(ZarnGLTest, ThePickRegionIsNotMirrored)
{
    m_gl->MatrixMode(GL_PROJECTION);
    m_gl->LoadIdentity();
    int viewport[4] = {0, 0, 64, 48};
    m_gl->PickMatrix(10, 10, 2, 2, viewport);
    std::array<double, 16> read{};
    m_gl->GetDoublev(GL_PROJECTION_MATRIX, read.data());
    EXPECT_EQ(read[0], 1.0) << "identity, without the pick region";
    EXPECT_EQ(read[12], 0.0);
}

TEST_F(ZarnGLTest, OriginIsTheMirrorsModelViewTranslation)
{
    m_gl->MatrixMode(GL_MODELVIEW);
    m_gl->LoadIdentity();
    m_gl->Translatef(3, 4, 5);
    m_gl->PushMatrix();
    m_gl->Scalef(2, 2, 2);
    float x = 0, z = 0;
    m_gl->Origin(&x, nullptr, &z);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(z, 5);
    m_gl->PopMatrix();
    EXPECT_TRUE(m_board.TakeLinesOf("glPushMatrix").size() == 1);
}

TEST_F(ZarnGLTest, WithoutACurrentContextTheBoardAnswersMatrixQueries)
{
    m_gl->MatrixMode(GL_MODELVIEW);
    m_gl->LoadIdentity();
    m_gl->Translatef(1, 2, 3);
    m_gl->MakeCurrent(nullptr, nullptr);
    // The board keeps its own context on the thread; make its matrix differ
    // from the mirror's.
    reinterpret_cast<decltype(&::glLoadIdentity)>(m_zarn->GLTable()[GlVTable::Index::glLoadIdentity])();
    std::array<float, 16> read;
    read.fill(-7);
    m_gl->GetFloatv(GL_MODELVIEW_MATRIX, read.data());
    EXPECT_EQ(read[12], 0) << "the board's identity, not the mirror's translation";
    float x = -1;
    m_gl->Origin(&x, nullptr, nullptr);
    EXPECT_EQ(x, -1);
    m_gl->MakeCurrent(m_context, nullptr);
}

TEST_F(ZarnGLTest, ClipPlanesAreSharedByEveryContext)
{
    const double equation[4] = {1, 2, 3, 4};
    m_gl->ClipPlane(GL_CLIP_PLANE0 + 2, equation);
    void* other = m_gl->CreateContext(0, nullptr);
    m_gl->MakeCurrent(other, nullptr);
    double read[4] = {9, 9, 9, 9};
    m_gl->GetClipPlane(GL_CLIP_PLANE0 + 2, read);
    EXPECT_EQ((std::array<double, 4>{read[0], read[1], read[2], read[3]}), (std::array<double, 4>{1, 2, 3, 4}));
    m_gl->GetClipPlane(GL_CLIP_PLANE0, read);
    EXPECT_EQ((std::array<double, 4>{read[0], read[1], read[2], read[3]}), (std::array<double, 4>{0, 0, 0, 0}));
    double untouched[4] = {5, 5, 5, 5};
    m_gl->GetClipPlane(GL_CLIP_PLANE0 + 6, untouched);
    EXPECT_EQ(untouched[0], 5);
    EXPECT_TRUE(m_board.TakeLinesOf("glGetClipPlane").empty()) << "never asked of the board";
    m_gl->MakeCurrent(m_context, nullptr);
    m_gl->DeleteContext(other);
}

TEST_F(LeanZarnGLTest, WithoutTheClipPlaneEntryTheCopyStays)
{
    const double equation[4] = {1, 2, 3, 4};
    m_gl->ClipPlane(GL_CLIP_PLANE0, equation);
    double read[4] = {9, 9, 9, 9};
    m_gl->GetClipPlane(GL_CLIP_PLANE0, read);
    EXPECT_EQ(read[0], 0);
}

TEST_F(ZarnGLTest, DeferredDeletionsReachTheBoardInQueueOrder)
{
    m_gl->DeferDeleteTextures(true);
    const unsigned int first[3] = {7, 3, 9};
    const unsigned int second[1] = {4};
    m_gl->DeleteTextures(3, first);
    m_gl->DeleteTextures(1, second);
    EXPECT_TRUE(m_board.TakeLinesOf("glDeleteTextures").empty());
    m_gl->DeferDeleteTextures(false);
    EXPECT_EQ(m_board.TakeLinesOf("glDeleteTextures"),
              (Lines{"glDeleteTextures(1, {7})", "glDeleteTextures(1, {3})", "glDeleteTextures(1, {9})",
                     "glDeleteTextures(1, {4})"}));
    m_gl->DeferDeleteTextures(false);
    EXPECT_TRUE(m_board.TakeLinesOf("glDeleteTextures").empty()) << "the queue was emptied";
    m_gl->DeleteTextures(1, second);
    EXPECT_EQ(m_board.TakeLinesOf("glDeleteTextures"), (Lines{"glDeleteTextures(1, {4})"}));
}

TEST_F(ZarnGLTest, AnOutOfMemoryUploadIsReportedOnce)
{
    m_board.Set("glError", GL_OUT_OF_MEMORY);
    const uint32_t pixel = 0;
    m_gl->TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    EXPECT_TRUE(m_gl->GetTextureError());
    EXPECT_FALSE(m_gl->GetTextureError());
    m_board.Set("glError", GL_INVALID_ENUM);
    m_gl->BindTexture(GL_TEXTURE_2D, 1);
    EXPECT_FALSE(m_gl->GetTextureError()) << "other errors are taken and not kept";
    m_board.Set("glError", GL_OUT_OF_MEMORY);
    m_gl->BindTexture(GL_TEXTURE_2D, 1);
    EXPECT_TRUE(m_gl->GetTextureError());
}

TEST_F(ZarnGLTest, SeparateBlendingEndsWithAllChannelsAndTheRgbFactors)
{
    struct Case
    {
        unsigned int factors[4];
        Lines lines;
    };
    const Case cases[] = {
        {{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE},
         {"glColorMask(1, 1, 1, 1)", "glBlendFunc(770, 771)"}},
        {{GL_ONE, GL_ZERO, GL_ONE, GL_ZERO},
         {"glColorMask(1, 1, 1, 1)", "glBlendFunc(1, 0)", "glColorMask(1, 1, 1, 1)", "glBlendFunc(1, 0)"}},
        {{GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE},
         {"glColorMask(0, 0, 0, 1)", "glBlendFunc(770, 1)", "glColorMask(1, 1, 1, 1)", "glBlendFunc(0, 1)"}},
        {{GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE},
         {"glColorMask(1, 1, 1, 0)", "glBlendFunc(770, 1)", "glColorMask(1, 1, 1, 1)", "glBlendFunc(770, 1)"}},
    };
    for (const Case& c : cases) {
        m_gl->BlendFuncSeparate(c.factors[0], c.factors[1], c.factors[2], c.factors[3]);
        EXPECT_EQ(m_board.TakeLines(), c.lines);
    }
}

} // namespace
} // namespace orvia::test
