// The interlace stencil of a field: after DrawFieldMask a full-frame draw
// reaches only the field's own rows (field 1 the even rows from the bottom,
// field 2 the odd ones, flag 2 the other way round); flag 4 with field 2
// only clears the stencil. Real pixels in a frame-buffer object with a
// stencil buffer.

#include "../EglTestSupport.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/GLHeaders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kSide = 16;

class FieldMask : public orvia::test::EglFixture
{
protected:
    // Clears the target, draws the mask, then a red quad over everything;
    // which rows (from the bottom) turned red.
    std::vector<bool> RedRows(int32_t field, uint32_t flags)
    {
        orvia::CFrameBufferObject target;
        EXPECT_TRUE(target.CreateWithSize(kSide, kSide, orvia::CFrameBufferObject::kCanvasFlags));
        EXPECT_TRUE(target.Bind());
        glViewport(0, 0, kSide, kSide);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_buffer.DrawFieldMask(field, 1, 1, flags);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(1.0f, 1.0f);
        glVertex2f(-1.0f, 1.0f);
        glEnd();
        glDisable(GL_STENCIL_TEST);
        std::vector<uint8_t> pixels(kSide * kSide * 4);
        EXPECT_TRUE(target.ReadPixels(0, 0, kSide, kSide, GL_RGBA, pixels.data()));
        target.Unbind();
        std::vector<bool> rows;
        for (int y = 0; y < kSide; ++y)
            rows.push_back(pixels[static_cast<size_t>(y * kSide * 4)] > 200);
        return rows;
    }

    orvia::CFrameBuffer m_buffer{nullptr};
};

TEST_F(FieldMask, EachFieldKeepsItsOwnRows)
{
    ORVIA_START_GL_OR_SKIP(kSide, kSide);
    struct Case
    {
        int32_t field;
        uint32_t flags;
        int firstRedRow; // -1: every row
    };
    const Case cases[] = {
        {1, 0, 0},
        {2, 0, 1},
        {1, orvia::CFrameBuffer::kFieldMaskOdd, 1},
        {2, orvia::CFrameBuffer::kFieldMaskOdd, 0},
        {1, orvia::CFrameBuffer::kFieldMaskFull, 0},
        {1, orvia::CFrameBuffer::kFieldMaskDarken, 0},
        {2, orvia::CFrameBuffer::kFieldMaskDarken, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " flags " << c.flags);
        const std::vector<bool> rows = RedRows(c.field, c.flags);
        for (int y = 0; y < kSide; ++y) {
            const bool expected = c.firstRedRow < 0 || y % 2 == c.firstRedRow;
            EXPECT_EQ(rows[static_cast<size_t>(y)], expected) << "row " << y;
        }
    }
}

} // namespace
