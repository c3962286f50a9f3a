// The render loop prepares each item's field: field 2 of an interlaced
// frame covers the whole frame, field 1 then draws only its own rows (the
// other ones with the swapped field order); a whole frame starts from a
// clear stencil. Real pixels: each pass draws its own colour over the frame.

#include "../EglTestSupport.h"
#include "output/playout/PlayoutTestSupport.h"

#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFieldSide = 16;

// An output whose items fill the frame red in field 2, green in field 1
// and blue in a whole frame.
class FieldColourOutput : public orvia::test::TimedOutput
{
public:
    explicit FieldColourOutput(uint32_t standard) : TimedOutput(standard, {30000, 1001}, 100) {}
    bool RenderItem(orvia::CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glColor4f(field == 2 ? 1.0f : 0.0f, field == 1 ? 1.0f : 0.0f, field == 0 ? 1.0f : 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        return TimedOutput::RenderItem(item, frame, field, firstPass);
    }
};

class FieldPreparation : public orvia::test::EglFixture
{
protected:
    // Renders one frame of two items; the colour of each row from the bottom
    // ('r', 'g', 'b', or '?').
    std::string RowColours(uint32_t standard, uint32_t flags, bool option27)
    {
        orvia::CFrameBufferObject target;
        EXPECT_TRUE(target.CreateWithSize(kFieldSide, kFieldSide, orvia::CFrameBufferObject::kCanvasFlags));
        EXPECT_TRUE(target.Bind());
        glViewport(0, 0, kFieldSide, kFieldSide);
        // A stencil left over from earlier drawing.
        glClearStencil(5);
        glClear(GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        FieldColourOutput fb(standard);
        fb.SetOption(27, option27 ? 1 : 0);
        orvia::CPlayItem* first = orvia::test::NewPlayItem();
        orvia::CPlayItem* second = orvia::test::NewPlayItem();
        EXPECT_GE(fb.GetOutputSceneManager()->AddScene(first, 0x2, true), 0);
        EXPECT_GE(fb.GetOutputSceneManager()->AddScene(second, 0x2, true), 0);
        std::vector<orvia::CPlayItem*> items{first, second};
        fb.GetOutputSceneManager()->RenderFrame(kFieldSide, kFieldSide, nullptr, GL_RGBA, flags, nullptr, &items);
        std::vector<uint8_t> pixels(kFieldSide * kFieldSide * 4);
        EXPECT_TRUE(target.ReadPixels(0, 0, kFieldSide, kFieldSide, GL_RGBA, pixels.data()));
        target.Unbind();
        std::string rows;
        for (int y = 0; y < kFieldSide; ++y) {
            const uint8_t* p = &pixels[static_cast<size_t>(y * kFieldSide * 4)];
            rows += p[0] > 200 ? 'r' : p[1] > 200 ? 'g' : p[2] > 200 ? 'b' : '?';
        }
        return rows;
    }
};

TEST_F(FieldPreparation, EachFieldOfAnInterlacedFrameKeepsItsOwnRows)
{
    ORVIA_START_GL_OR_SKIP(kFieldSide, kFieldSide);
    using orvia::CSceneManager;
    const struct
    {
        uint32_t standard;
        uint32_t flags;
        bool option27;
        const char* rows;
    } cases[] = {
        {orvia::test::kStandard1080i, 0, false, "grgrgrgrgrgrgrgr"},
        {orvia::test::kStandard1080i, CSceneManager::kRenderSwapFields, false, "rgrgrgrgrgrgrgrg"},
        {orvia::test::kStandard1080i, 0, true, "rgrgrgrgrgrgrgrg"},
        {orvia::test::kStandard1080i, CSceneManager::kRenderSwapFields, true, "grgrgrgrgrgrgrgr"},
        {orvia::test::kStandard720p, 0, false, "bbbbbbbbbbbbbbbb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "standard " << c.standard << " flags " << c.flags << " option 27 "
                                        << c.option27);
        EXPECT_EQ(RowColours(c.standard, c.flags, c.option27), c.rows);
    }
}

// A scene in output mode 1 (its masking mode) has each field mark the
// other field's rows with the whole stencil byte (255), leaving the low
// values to its masks; another mode marks them with 128.
TEST_F(FieldPreparation, OutputMode1MarksTheOtherFieldWithTheWholeStencilByte)
{
    ORVIA_START_GL_OR_SKIP(kFieldSide, kFieldSide);
    for (const int32_t mode : {1, 4}) {
        SCOPED_TRACE(mode);
        orvia::CFrameBufferObject target;
        ASSERT_TRUE(target.CreateWithSize(kFieldSide, kFieldSide, orvia::CFrameBufferObject::kCanvasFlags));
        ASSERT_TRUE(target.Bind());
        glViewport(0, 0, kFieldSide, kFieldSide);
        FieldColourOutput fb(orvia::test::kStandard1080i);
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        item->GetScene()->PublishMaskingMode(mode, false);
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
        std::vector<orvia::CPlayItem*> items{item};
        fb.GetOutputSceneManager()->RenderFrame(kFieldSide, kFieldSide, nullptr, GL_RGBA, 0, nullptr, &items);
        std::vector<uint8_t> stencil(kFieldSide * kFieldSide);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kFieldSide, kFieldSide, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
        target.Unbind();
        // After field 1 the marked rows are the other field's: every second row.
        const uint8_t marked = mode == 1 ? 255 : 128;
        EXPECT_TRUE(stencil[0] == marked || stencil[kFieldSide] == marked)
            << int(stencil[0]) << " " << int(stencil[kFieldSide]);
        EXPECT_NE(stencil[0], stencil[kFieldSide]) << "one row marked, the next free";
    }
}

} // namespace
