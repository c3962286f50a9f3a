#include "output/FrameBufferObject.h"

#include "gl/GLFunctionTable.h"
#include "platform/gl/EglContext.h"
#include "platform/gl/Image.h"

#include <utility>
#include <vector>

namespace orvia {

namespace {

// One entry per Bind of this thread: the object and the frame buffer bound below it.
struct Binding
{
    const CFrameBufferObject* object;
    GLint below;
};

std::vector<Binding>& BindingStack()
{
    thread_local std::vector<Binding> stack;
    return stack;
}

} // namespace

bool CFrameBufferObject::Create(int32_t width, int32_t height)
{
    return m_target.Create(width, height, 0);
}

bool CFrameBufferObject::Bind()
{
    const CGLFunctionTable* gl = CGLFunctionTable::Load();
    if (!IsValid() || !EglContext::Current() || !gl || !gl->BindFramebuffer)
        return false;
    GLint below = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &below);
    gl->BindFramebuffer(GL_FRAMEBUFFER, m_target.DrawFramebuffer());
    BindingStack().push_back({this, below});
    return true;
}

void CFrameBufferObject::Unbind()
{
    std::vector<Binding>& stack = BindingStack();
    if (stack.empty() || stack.back().object != this)
        return;
    const GLint below = stack.back().below;
    stack.pop_back();
    if (const CGLFunctionTable* gl = CGLFunctionTable::Load(); gl && gl->BindFramebuffer)
        gl->BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(below));
}

size_t CFrameBufferObject::BindingDepth()
{
    return BindingStack().size();
}

bool CFrameBufferObject::Read(Image* image)
{
    return m_target.Resolve() && m_target.Read(image);
}

} // namespace orvia
