// The interlace stencil of a field, drawn with a line stipple over the
// whole picture.

#include "output/compositor/FieldMask.h"

#include "platform/egl/GLHeaders.h"

#include <array>
#include <cstddef>

namespace orvia {

namespace {

// Stencil references of a field mask.
constexpr GLint kFullReference = 255;
constexpr GLint kHalfReference = 128;

// A 32 x 32 polygon stipple with every other line set: window rows with
// y % 2 == `firstRow` pass.
std::array<GLubyte, 128> LineStipple(int32_t firstRow)
{
    std::array<GLubyte, 128> pattern{};
    for (int32_t row = 0; row < 32; ++row) {
        const GLubyte bits = row % 2 == firstRow ? 0xFF : 0x00;
        for (int32_t column = 0; column < 4; ++column)
            pattern[static_cast<size_t>(row * 4 + column)] = bits;
    }
    return pattern;
}

void DrawQuad(float width, float height)
{
    glBegin(GL_QUADS);
    glVertex2f(-width, -height);
    glVertex2f(width, -height);
    glVertex2f(width, height);
    glVertex2f(-width, height);
    glEnd();
}

} // namespace

void CFieldMask::Draw(int32_t field, int32_t width, int32_t height, uint32_t flags)
{
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    if ((flags & kDarken) != 0 && field == 2)
        return;
    const GLint reference = (flags & kFull) != 0 ? kFullReference : kHalfReference;
    // The rows of the field stay free; the other field's rows are marked.
    // Field 1 draws on the even rows (from the bottom), field 2 on the odd
    // ones; kOdd swaps them.
    const bool odd = (flags & kOdd) != 0;
    const int32_t markedRow = ((field == 1) != odd) ? 1 : 0;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_POLYGON_STIPPLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_STIPPLE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, reference, 0xFF);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if ((flags & kDarken) != 0) {
        // A transparent quad over the other field's lines.
        const std::array<GLubyte, 128> other = LineStipple(markedRow);
        glPolygonStipple(other.data());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        DrawQuad(w, h);
    }
    const std::array<GLubyte, 128> pattern = LineStipple(markedRow);
    glPolygonStipple(pattern.data());
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawQuad(w, h);
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Later drawing passes where the pattern is not set.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, reference, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace orvia
