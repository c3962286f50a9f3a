#include "output/compositor/ObjectCapture.h"

#include "gl/GLSelect.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/ports/OutputCanvasView.h"
#include "output/compositor/FrameBufferObject.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <cstring>

namespace orvia {

namespace {

// A canvas side below this is no canvas (the view angle has no size yet).
constexpr int32_t kMinCanvasSide = 2;

void FlipRows(CapturedPicture& picture)
{
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    std::vector<uint8_t> row(rowBytes);
    for (int32_t top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = picture.pixels.data() + static_cast<size_t>(top) * rowBytes;
        uint8_t* b = picture.pixels.data() + static_cast<size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

} // namespace

CObjectCapture::CObjectCapture(CFrameBuffer& buffer) : m_buffer(buffer)
{
    CViewAngle& angle = buffer.GetViewAngle(static_cast<int32_t>(buffer.GetCurrentViewAngle()));
    m_width = angle.Width();
    m_height = angle.Height();
    if (m_width < kMinCanvasSide || m_height < kMinCanvasSide) {
        m_width = buffer.GetWidth();
        m_height = buffer.GetHeight();
    }
    if (EglContext::Current()) {
        m_hasContext = true;
        return;
    }
    IOutputCanvasView* view = buffer.GetCanvasView();
    m_madeCurrent = view && view->MakeCurrent(true);
    m_hasContext = m_madeCurrent;
}

CObjectCapture::~CObjectCapture()
{
    if (m_target && m_target->IsBound())
        m_target->Unbind();
    if (m_madeCurrent) {
        if (IOutputCanvasView* view = m_buffer.GetCanvasView())
            view->MakeCurrent(false);
    }
}

bool CObjectCapture::BindTarget()
{
    if (m_width < 1 || m_height < 1 || !m_buffer.CreateCanvasFBO(m_width, m_height, false, 0))
        return false;
    m_target = m_buffer.GetCanvasFBO();
    if (!m_target || !m_target->Bind())
        return false;
    glViewport(0, 0, m_width, m_height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

bool CObjectCapture::DrawCanvas(CNode* only, bool throughSelection)
{
    CSceneGraph* scene = m_buffer.GetScene();
    if (!m_hasContext || !scene || !BindTarget())
        return false;
    CFrameBufferMasks& masks = m_buffer.GetMasks();
    const bool sizing = masks.IsViewportSizing();
    // The drawing takes the target's viewport, not the view angle's.
    masks.SetViewportSizing(true);
    scene->SetCaptureNode(only);
    if (throughSelection) {
        m_buffer.RenderSelection(0, nullptr, false);
    } else {
        m_buffer.RenderCanvasFrame(false, 0, GL(ContextTypeCurrent), nullptr, false);
    }
    scene->SetCaptureNode(nullptr);
    masks.SetViewportSizing(sizing);
    glFinish();
    m_drawn = true;
    return true;
}

CObjectCapture::Rect CObjectCapture::WindowRect(CNode& node) const
{
    auto* window = dynamic_cast<CWindow2D*>(node.GetPrimitive());
    if (!window || !m_drawn)
        return {};
    const std::array<int32_t, 4>& box = window->GetScissor();
    const int32_t left = std::clamp(box[0], 0, m_width);
    const int32_t bottom = std::clamp(box[1], 0, m_height);
    const int32_t right = std::clamp(box[0] + std::max(box[2], 0), 0, m_width);
    const int32_t top = std::clamp(box[1] + std::max(box[3], 0), 0, m_height);
    return {left, bottom, right - left, top - bottom};
}

CapturedPicture CObjectCapture::Read(const Rect& rect, uint32_t flags) const
{
    CapturedPicture picture;
    if (!m_drawn || !m_target || rect.IsEmpty())
        return picture;
    picture.width = rect.width;
    picture.height = rect.height;
    picture.bgra = (flags & CFrameBuffer::kCaptureBgra) != 0;
    picture.pixels.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!m_target->ReadPixels(rect.x, rect.y, rect.width, rect.height, picture.bgra ? GL_BGRA : GL_RGBA,
                              picture.pixels.data())) {
        return {};
    }
    // GL reads the bottom row first.
    picture.bottomUp = true;
    if ((flags & CFrameBuffer::kCaptureBottomUp) == 0) {
        FlipRows(picture);
        picture.bottomUp = false;
    }
    return picture;
}

uint32_t CObjectCapture::MakeTexture(const CapturedPicture& picture)
{
    if (picture.IsEmpty() || !picture.bgra || !EglContext::Current())
        return 0;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

} // namespace orvia
