// The frame buffer's selection draw (RenderSelection, also the draw of an
// output-sized capture), the interlace stencil of a field (DrawFieldMask)
// and the accelerated-play requests applied between frames
// (AdvanceAcceleratedFrame).

#include "output/framebuffer/FrameBuffer.h"

#include "gl/GLSelect.h"
#include "output/scenes/PlayItem.h"
#include "platform/gl/GLHeaders.h"

#include <array>
#include <cmath>

namespace orvia {

namespace {

// Select flags of a selection draw.
constexpr uint32_t kSelectPairedPlay = 16;
constexpr uint32_t kSelectClonePlay = 32;
constexpr uint32_t kSelectCanvas = 2;

// Stencil references of a field mask.
constexpr GLint kFieldMaskFullRef = 255;
constexpr GLint kFieldMaskHalfRef = 128;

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

bool CFrameBuffer::RenderSelection(int32_t argument, CPlayItem* item, bool direct)
{
    (void)argument;
    CSceneGraph* scene = item && item->GetScene() ? item->GetScene() : GetScene();
    if (!scene)
        return false;
    const bool plays = IsPlaying();
    uint32_t flags = kSelectCanvas;
    if (GetAlternateBuffer() && plays)
        flags = kSelectPairedPlay;
    else if (GetCloneParent() && plays)
        flags = kSelectClonePlay;
    m_selectFlags.store(flags);
    EnableScene(kEnableSelection, 1, item);
    CGL* gl = GL(ContextTypeCurrent);
    glInitNames();
    glPushName(0);
    SetupRenderState(true, item);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const bool result = RenderCanvasFrame(false, 0, gl, item, direct);
    SetupRenderState(false, item);
    glPopName();
    m_selectFlags.store(0);
    return result;
}

void CFrameBuffer::DrawFieldMask(int32_t field, int32_t width, int32_t height, uint32_t flags)
{
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    if ((flags & kFieldMaskDarken) != 0 && field == 2)
        return;
    const GLint reference = (flags & kFieldMaskFull) != 0 ? kFieldMaskFullRef : kFieldMaskHalfRef;
    // The rows of the field stay free; the other field's rows are marked.
    // Field 1 draws on the even rows (from the bottom), field 2 on the odd
    // ones; flag 2 swaps them.
    const bool odd = (flags & kFieldMaskOdd) != 0;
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
    if ((flags & kFieldMaskDarken) != 0) {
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

bool CFrameBuffer::AdvanceAcceleratedFrame()
{
    const int32_t count = m_accelPlayCount.exchange(0);
    if (count == 0)
        return false;
    const auto step = static_cast<int32_t>(std::lround(GetFrameRate()));
    const CFrameBuffer* root = GetCloneParent() ? GetCloneParent() : this;
    const bool running = IsRunning();
    const int32_t end = running ? GetPlayEndFrame() : GetEndFrame();
    const int32_t start = running ? GetCueFrame() : root->GetCurrentFrame();
    const int32_t newEnd = end + step * count;
    // The message must still end after where it starts.
    if (!GetScene() || newEnd <= start)
        return false;
    m_endFrame.store(newEnd);
    if (GetFieldWord() != 0)
        m_playEndFrame.store(newEnd);
    m_accelPlayEvent.Set();
    if (end != start)
        m_playSpeed.store(static_cast<double>(newEnd - start) / static_cast<double>(end - start));
    return true;
}

} // namespace orvia
