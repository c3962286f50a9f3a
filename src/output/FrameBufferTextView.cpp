#include "output/FrameBufferTextView.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"

namespace orvia {

CFrameBufferTextView::CFrameBufferTextView(const CS& canvas, int32_t outputWidth, int32_t outputHeight,
                                           const CViewAngle& viewAngle, bool offscreen)
    : m_canvas(canvas), m_outputWidth(outputWidth), m_outputHeight(outputHeight), m_viewAngle(viewAngle),
      m_offscreen(offscreen)
{
    // A copy of a view angle leaves its projection; the text view draws
    // through the one given.
    m_viewAngle.SetProjection(viewAngle.GetProjection().data());
}

CFrameBufferTextView::~CFrameBufferTextView() = default;

bool CFrameBufferTextView::CreateFrameBufferObject()
{
    auto fbo = std::make_unique<CFrameBufferObject>();
    if (!fbo->CreateWithSize(m_outputWidth, m_outputHeight, CFrameBufferObject::kCanvasFlags))
        return false;
    m_fbo = std::move(fbo);
    return true;
}

void CFrameBufferTextView::ApplyCanvasViewport(CGL& gl)
{
    m_viewAngle.ApplyViewport(gl);
}

void CFrameBufferTextView::LoadCameraProjection(CGL& gl)
{
    gl.LoadMatrixd(m_viewAngle.GetProjection().data());
}

engine2d::Rect32 CFrameBufferTextView::ProjectBox(double x, double y, double width, double height) const
{
    return {RoundToInt(x), RoundToInt(y), RoundToInt(x + width), RoundToInt(y + height)};
}

void CFrameBufferTextView::GetClientSize(double* width, double* height) const
{
    *width = m_outputWidth;
    *height = m_outputHeight;
}

void CFrameBufferTextView::GetCanvasSize(double* width, double* height) const
{
    *width = m_canvas.width;
    *height = m_canvas.height;
}

bool CFrameBufferTextView::MakeFrameBufferCurrent()
{
    if (!m_renderContext)
        return true;
    return m_renderContext->IsCurrent() || m_renderContext->MakeCurrent();
}

void CFrameBufferTextView::RestoreFrameBufferContext()
{
    if (m_renderContext && !m_renderContext->IsCurrent())
        m_renderContext->MakeCurrent();
}

void CFrameBufferTextView::Invalidate()
{
    m_invalidated.fetch_add(1);
    if (m_redraw)
        m_redraw();
}

void CFrameBufferTextView::ApplyViewAngle(bool apply)
{
    if (apply) {
        // The output's context is made current for the length of the scope
        // when the thread holds another one or none.
        const bool switchContext = m_renderContext && !m_renderContext->IsCurrent();
        m_switchedContext.push_back(switchContext);
        m_previousContexts.push_back(switchContext ? EglContext::Current() : nullptr);
        if (switchContext && !m_renderContext->MakeCurrent()) {
            m_switchedContext.back() = false;
            return;
        }
        if (CGL* gl = GL(ContextTypeCurrent))
            m_viewAngle.Apply(*gl, true);
        return;
    }
    if (m_switchedContext.empty())
        return;
    const bool switched = m_switchedContext.back();
    EglContext* previous = m_previousContexts.back();
    m_switchedContext.pop_back();
    m_previousContexts.pop_back();
    if (CGL* gl = GL(ContextTypeCurrent); gl && (!m_renderContext || m_renderContext->IsCurrent()))
        m_viewAngle.Apply(*gl, false);
    if (!switched)
        return;
    if (previous)
        previous->MakeCurrent();
    else
        m_renderContext->DoneCurrent();
}

bool CFrameBufferTextView::BindFrameBufferObject()
{
    return m_fbo && m_fbo->Bind();
}

void CFrameBufferTextView::UnbindFrameBufferObject()
{
    if (m_fbo)
        m_fbo->Unbind();
}

} // namespace orvia
