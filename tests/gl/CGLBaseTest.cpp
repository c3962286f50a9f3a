// The behaviour of the CGL base class besides its trace: neutral results,
// the operations it builds on other slots, and the time-code conversions.

#include "gl/CGL.h"
#include "support/gl/RecordingGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using orvia::test::RecordingGL;
using Lines = std::vector<std::string>;

TEST(CGLBaseTest, StubsAnswerNeutralValues)
{
    CGL gl;
    uint32_t word = 0;
    EXPECT_EQ(gl.Version(), nullptr);
    EXPECT_EQ(gl.Build(), 0);
    EXPECT_EQ(gl.CommandList(), nullptr);
    EXPECT_FALSE(gl.IsZarn());
    EXPECT_FALSE(gl.SwapBuffers(nullptr));
    EXPECT_EQ(gl.CreateContext(1, nullptr), nullptr);
    EXPECT_FALSE(gl.MakeCurrent(nullptr, nullptr));
    EXPECT_FALSE(gl.LockContext(nullptr));
    EXPECT_FALSE(gl.HasExtension("GL_ARB_multitexture"));
    EXPECT_EQ(gl.GetVGESlot(nullptr), -1);
    EXPECT_FALSE(gl.VideoIOCSR(&word));
    EXPECT_EQ(gl.VideoIOKeyerEnable(), 0);
    EXPECT_FLOAT_EQ(gl.GetFrameRate(), 29.97f);
    EXPECT_FLOAT_EQ(gl.FrameRateMult(), 1.0f);
    EXPECT_EQ(gl.TexMemAllocated(), 0);
    EXPECT_TRUE(gl.Interlaced());
    EXPECT_FALSE(gl.SegmentFrame());
    EXPECT_EQ(gl.CreateAnimation(nullptr, 3), nullptr);
    EXPECT_EQ(gl.IsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_EQ(gl.GetError(), 0u);
    EXPECT_EQ(gl.GetString(GL_VERSION), nullptr);
    EXPECT_EQ(gl.RenderMode(GL_SELECT), -1);
    EXPECT_EQ(gl.Begin(GL_QUADS), GL_RENDER);
    EXPECT_EQ(gl.GenLists(1), 0u);
    EXPECT_FALSE(gl.GetInList());
    EXPECT_FALSE(gl.GetTextureError());
    EXPECT_EQ(gl.MapBuffer(0, 0), nullptr);
    EXPECT_FALSE(gl.UnmapBuffer(0));
    EXPECT_EQ(gl.Project(0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(gl.ScaleImage(0, 0, 0, 0, nullptr, 0, 0, 0, nullptr), 0);
}

TEST(CGLBaseTest, RotationsAboutOneAxisGoThroughRotatef)
{
    struct Case
    {
        float x, y, z;
        Lines expected;
    };
    const Case cases[] = {
        {0, 90, 0, {"Rotatef(90, 0, 1, 0)"}},
        {10, 20, 30, {"Rotatef(10, 1, 0, 0)", "Rotatef(20, 0, 1, 0)", "Rotatef(30, 0, 0, 1)"}},
        {0, 0, 0, {}},
        {-5, 0, 7, {"Rotatef(-5, 1, 0, 0)", "Rotatef(7, 0, 0, 1)"}},
        {std::nanf(""), 0, 0, {"Rotatef(nan, 1, 0, 0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        RecordingGL gl;
        gl.XYZRotatef(c.x, c.y, c.z);
        EXPECT_EQ(gl.Calls(), c.expected);
    }
}

TEST(CGLBaseTest, ColorfAndTheBlendReadGoThroughTheirSlots)
{
    RecordingGL gl;
    gl.Colorf(0.25f, 0.5f, 0.75f, 1);
    gl.BlendFunc(GL_SRC_ALPHA_SATURATE, GL_ONE);
    unsigned int source = 0;
    unsigned int destination = 0;
    static_cast<CGL&>(gl).BlendFunc(&source, &destination);
    EXPECT_EQ(source, static_cast<unsigned int>(GL_SRC_ALPHA_SATURATE));
    EXPECT_EQ(destination, static_cast<unsigned int>(GL_ONE));
    EXPECT_EQ(gl.Calls(), (Lines{"Color4f(0.25, 0.5, 0.75, 1)", "BlendFunc(0x308, 0x1)",
                                 "GetIntegerv(0xBE1)", "GetIntegerv(0xBE0)"}));
}

TEST(CGLBaseTest, ClearErrorStackReadsUpToTheLimit)
{
    struct Case
    {
        int pending;
        int limit;
        int expected;   // errors counted
        size_t reads;   // GetError calls
    };
    const Case cases[] = {
        {5, 3, 3, 3},
        {0, 3, 0, 1},
        {2, 10, 2, 3},
        {2, 0, 1, 1}, // at least one read, and one error counted
        {0, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pending << " pending, limit " << c.limit);
        RecordingGL gl;
        for (int i = 0; i < c.pending; ++i)
            gl.QueueError(GL_INVALID_OPERATION);
        EXPECT_EQ(gl.ClearErrorStack(c.limit), c.expected);
        EXPECT_EQ(gl.Calls().size(), c.reads);
    }
}

// ---- time code ----

// hh:mm:ss:ff as the packed BCD word.
constexpr uint32_t Code(uint32_t h, uint32_t m, uint32_t s, uint32_t f)
{
    return ((h / 10) << 28) | ((h % 10) << 24) | ((m / 10) << 20) | ((m % 10) << 16) |
           ((s / 10) << 12) | ((s % 10) << 8) | ((f / 10) << 4) | (f % 10);
}

TEST(CGLBaseTest, FrameCountsAndPackedWordsConvertAtTheNominalRate)
{
    struct Case
    {
        uint32_t frames;
        float rate;
        uint32_t word;
    };
    const Case cases[] = {
        {111694, 29.97f, 0x01020304},
        {0, 29.97f, Code(0, 0, 0, 0)},
        {29, 29.97f, Code(0, 0, 0, 29)},
        {30, 29.97f, Code(0, 0, 1, 0)},
        {25 * 3600 - 1, 25.0f, Code(0, 59, 59, 24)},
        {24 * 3600 * 30, 30.0f, Code(0, 0, 0, 0)}, // a whole day wraps
        {24 * 3600 * 24 + 48, 23.976f, Code(0, 0, 2, 0)},
        {60 * 60 + 35, 59.94f, Code(0, 1, 0, 35)},
    };
    CGL gl;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " at " << c.rate);
        uint32_t word = 0xFFFFFFFF;
        EXPECT_TRUE(gl.ConvertToTimeCode(c.frames, c.rate, &word));
        EXPECT_EQ(word, c.word);
        if (c.frames < 24u * 3600u * 24u) {
            uint32_t frames = 0;
            EXPECT_TRUE(gl.ConvertFromTimeCode(c.word, c.rate, &frames));
            EXPECT_EQ(frames, c.frames);
        }
    }
    // Flag bits do not count.
    uint32_t frames = 0;
    EXPECT_TRUE(gl.ConvertFromTimeCode(0x01020304 | 0xC0808080u, 29.97f, &frames));
    EXPECT_EQ(frames, 111694u);
    // Null outputs are allowed.
    EXPECT_TRUE(gl.ConvertToTimeCode(5u, 25.0f, nullptr));
    EXPECT_TRUE(gl.ConvertFromTimeCode(5u, 25.0f, nullptr));
}

TEST(CGLBaseTest, FieldsPackAndUnpackWithTheTensDigitReducedToItsBits)
{
    CGL gl;
    uint32_t word = 0;
    EXPECT_TRUE(gl.ConvertToTimeCode(1, 2, 3, 4, &word));
    EXPECT_EQ(word, 0x01020304u);
    EXPECT_TRUE(gl.ConvertToTimeCode(25, 59, 59, 29, &word));
    EXPECT_EQ(word, 0x25595929u);
    EXPECT_TRUE(gl.ConvertToTimeCode(45, 0, 0, 0, &word)); // tens 4 -> 0
    EXPECT_EQ(word, 0x05000000u);

    unsigned char h = 0, m = 0, s = 0, f = 0;
    EXPECT_TRUE(gl.ConvertFromTimeCode(0x23595929u | 0xC0808080u, &h, &m, &s, &f));
    EXPECT_EQ(h, 23);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(f, 29);
    EXPECT_TRUE(gl.ConvertFromTimeCode(0x01020304u, nullptr, &m, nullptr, nullptr));
    EXPECT_EQ(m, 2);
}

TEST(CGLBaseTest, BiasAndFramesUntilUseTheObjectsFrameRate)
{
    RecordingGL gl;
    uint32_t word = Code(0, 0, 59, 29) | 0x80u; // a flag bit set
    EXPECT_TRUE(gl.BiasTimeCode(&word, 1));
    EXPECT_EQ(word, Code(0, 1, 0, 0)); // flags cleared
    word = Code(0, 0, 0, 0);
    EXPECT_TRUE(gl.BiasTimeCode(&word, -1));
    EXPECT_EQ(word, Code(23, 59, 59, 29));
    EXPECT_FALSE(gl.BiasTimeCode(nullptr, 1));
    gl.SetFrameRate(25.0f);
    word = Code(0, 0, 0, 24);
    EXPECT_TRUE(gl.BiasTimeCode(&word, 1));
    EXPECT_EQ(word, Code(0, 0, 1, 0));

    gl.SetCurrentTimeCode(Code(0, 0, 1, 0));
    EXPECT_EQ(gl.FramesUntilTimeCode(nullptr, Code(0, 0, 2, 10)), 35);
    gl.SetFrameRate(29.97f);
    EXPECT_EQ(gl.FramesUntilTimeCode(nullptr, Code(0, 0, 2, 10)), 40);
    EXPECT_EQ(gl.FramesUntilTimeCode(nullptr, Code(0, 0, 0, 0)), -30);
}

} // namespace
