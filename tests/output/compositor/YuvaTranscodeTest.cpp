// The output frame as YUVA: the conversion of single colours by each
// definition's matrix, and a frame of the render loop read back as luma,
// chroma and key when the output asks for it (option 37) and its back-end
// has no conversion of its own.

#include "../EglTestSupport.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/compositor/YuvaTranscode.h"
#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using orvia::CYuvaTranscode;

std::array<int, 4> Bytes(const CYuvaTranscode::Yuva& v) { return {v.y, v.cb, v.cr, v.a}; }

TEST(YuvaConversion, EachColourTakesTheMatrixOfItsDefinition)
{
    const struct
    {
        std::array<uint8_t, 4> rgba;
        int32_t lines;
        std::array<int, 4> yuva;
    } cases[] = {
        {{255, 255, 255, 255}, 1080, {235, 128, 128, 255}},
        {{0, 0, 0, 0}, 1080, {16, 128, 128, 0}},
        {{255, 0, 0, 255}, 1080, {63, 102, 240, 255}},
        {{255, 0, 0, 255}, 486, {81, 90, 240, 255}},
        {{0, 0, 255, 128}, 720, {32, 240, 118, 128}},
        {{0, 0, 255, 128}, 576, {41, 240, 110, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rgba[0]) << " " << int(c.rgba[1]) << " " << int(c.rgba[2])
                                        << " at " << c.lines);
        EXPECT_EQ(Bytes(CYuvaTranscode::Convert(c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3], c.lines)), c.yuva);
    }
}

constexpr int kYuvaSide = 16;

// An output whose one item fills the frame with a translucent orange.
class OrangeOutput : public orvia::test::TimedOutput
{
public:
    OrangeOutput() : TimedOutput(orvia::test::kStandard720p, {50, 1}, 100) {}
    bool RenderItem(orvia::CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glColor4ub(255, 128, 0, 200);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        return TimedOutput::RenderItem(item, frame, field, firstPass);
    }
    bool TranscodeYuva() override
    {
        ++asked;
        return ownConversion;
    }
    int asked = 0;
    bool ownConversion = false;
};

class YuvaReadback : public orvia::test::EglFixture
{
};

TEST_F(YuvaReadback, TheFrameIsReadBackAsYuvaWhenTheOutputAsksForIt)
{
    ORVIA_START_GL_OR_SKIP(kYuvaSide, kYuvaSide);
    const struct
    {
        int32_t option37;
        bool ownConversion;
        std::array<int, 4> pixel;
        int asked;
    } cases[] = {
        {0, false, {255, 128, 0, 200}, 0},
        {1, false, {CYuvaTranscode::Convert(255, 128, 0, 200, kYuvaSide).y,
                    CYuvaTranscode::Convert(255, 128, 0, 200, kYuvaSide).cb,
                    CYuvaTranscode::Convert(255, 128, 0, 200, kYuvaSide).cr, 200},
         1},
        {1, true, {255, 128, 0, 200}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "option 37 " << c.option37 << " own " << c.ownConversion);
        orvia::CFrameBufferObject target;
        ASSERT_TRUE(target.CreateWithSize(kYuvaSide, kYuvaSide, orvia::CFrameBufferObject::kCanvasFlags));
        ASSERT_TRUE(target.Bind());
        glViewport(0, 0, kYuvaSide, kYuvaSide);
        OrangeOutput fb;
        fb.SetOption(37, c.option37);
        fb.ownConversion = c.ownConversion;
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
        std::vector<orvia::CPlayItem*> items{item};
        std::vector<uint8_t> frame(kYuvaSide * kYuvaSide * 4);
        fb.GetOutputSceneManager()->RenderFrame(kYuvaSide, kYuvaSide, frame.data(), GL_RGBA, 0, nullptr, &items);
        target.Unbind();
        EXPECT_EQ(fb.asked, c.asked);
        for (const size_t at : {size_t{0}, frame.size() / 2 + 4 * 3, frame.size() - 4}) {
            const std::array<int, 4> got{frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
            EXPECT_EQ(got, c.pixel) << "byte " << at;
        }
    }
}

} // namespace
