#include "gl/ClippedScissor.h"

#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"

#include <algorithm>

namespace orvia {

namespace {

// The clip of the frame this thread draws (null: none).
thread_local const ScissorBox* t_clip = nullptr;

void ApplyBox(CGL& gl, const ScissorBox& box)
{
    gl.Scissor(box[0], box[1], box[2], box[3]);
    gl.Enable(GL_SCISSOR_TEST, nullptr);
}

} // namespace

ScissorBox IntersectScissor(const ScissorBox& a, const ScissorBox& b)
{
    const int32_t left = std::max(a[0], b[0]);
    const int32_t bottom = std::max(a[1], b[1]);
    const int32_t right = std::min(a[0] + a[2], b[0] + b[2]);
    const int32_t top = std::min(a[1] + a[3], b[1] + b[3]);
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

ScissorClip::ScissorClip(CGL& gl, const ScissorBox& box) : m_gl(gl), m_previous(t_clip), m_box(box)
{
    t_clip = &m_box;
    ApplyBox(m_gl, m_box);
}

ScissorClip::~ScissorClip()
{
    t_clip = m_previous;
    if (m_previous)
        ApplyBox(m_gl, *m_previous);
    else
        m_gl.Disable(GL_SCISSOR_TEST, nullptr);
}

const ScissorBox* ScissorClip::Current()
{
    return t_clip;
}

void SetClippedScissor(CGL& gl, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const ScissorBox box{x, y, width, height};
    ApplyBox(gl, t_clip ? IntersectScissor(box, *t_clip) : box);
}

void ReleaseClippedScissor(CGL& gl)
{
    if (t_clip)
        ApplyBox(gl, *t_clip);
    else
        gl.Disable(GL_SCISSOR_TEST, nullptr);
}

} // namespace orvia
