#include "gl/glsl/GLObject.h"

#include "gl/GLFunctionTable.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLDeletionQueue.h"

#include <algorithm>

CGLObject::~CGLObject()
{
    // A derived destructor has deleted its OpenGL object already; this one
    // covers objects whose derived class does not.
    CGLObject::Delete();
}

const CGLFunctionTable* CGLObject::Entries()
{
    return glewGetContext();
}

bool CGLObject::NoGLError()
{
    bool clean = true;
    // A driver keeps one flag per kind of error: read them all, so that an
    // old error is not blamed on the next call.
    for (int i = 0; i < 16; ++i) {
        if (glGetError() == GL_NO_ERROR)
            break;
        clean = false;
    }
    return clean;
}

bool CGLObject::IsShaderName() const
{
    const CGLFunctionTable* gl = Entries();
    return gl && gl->IsShader && gl->IsShader(m_handle);
}

bool CGLObject::IsProgramName() const
{
    const CGLFunctionTable* gl = Entries();
    return gl && gl->IsProgram && gl->IsProgram(m_handle);
}

int32_t CGLObject::AddRef()
{
    return m_refs.fetch_add(1) + 1;
}

int32_t CGLObject::Release()
{
    const int32_t count = m_refs.fetch_sub(1) - 1;
    if (count == 0)
        delete this;
    return count;
}

bool CGLObject::GetParameter(GLenum pname, GLint* value)
{
    if (!IsValid() || !value)
        return false;
    const CGLFunctionTable* gl = Entries();
    DropGLErrors();
    if (IsShaderName() && gl->GetShaderiv)
        gl->GetShaderiv(m_handle, pname, value);
    else if (IsProgramName() && gl->GetProgramiv)
        gl->GetProgramiv(m_handle, pname, value);
    else
        return false;
    return NoGLError();
}

bool CGLObject::SetParameter(GLenum pname, GLint value)
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() || !gl || !gl->ProgramParameteri)
        return false;
    DropGLErrors();
    gl->ProgramParameteri(m_handle, pname, value);
    return NoGLError();
}

bool CGLObject::GetInfoLog(std::string& log)
{
    if (!IsValid())
        return false;
    GLint length = 0;
    if (!GetParameter(GL_INFO_LOG_LENGTH, &length) || length <= 0)
        return false;
    // Sized first, then written by the driver: the driver writes at most
    // `length` bytes with the terminating zero.
    std::string text(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    DropGLErrors();
    const CGLFunctionTable* gl = Entries();
    if (IsShaderName() && gl->GetShaderInfoLog)
        gl->GetShaderInfoLog(m_handle, length, &written, text.data());
    else if (IsProgramName() && gl->GetProgramInfoLog)
        gl->GetProgramInfoLog(m_handle, length, &written, text.data());
    else
        return false;
    if (!NoGLError())
        return false;
    text.resize(static_cast<size_t>(std::clamp<GLsizei>(written, 0, length)));
    log = std::move(text);
    return true;
}

bool CGLObject::GetInfoLog(QString& log)
{
    std::string text;
    if (!GetInfoLog(text))
        return false;
    log = QString::fromUtf8(text);
    return true;
}

bool CGLObject::Attach(CGLObject* shader)
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() || !shader || !gl || !gl->AttachShader)
        return false;
    DropGLErrors();
    gl->AttachShader(m_handle, shader->GetHandle());
    if (!NoGLError()) {
        shader->Release();
        return false;
    }
    m_attached.push_back(shader);
    return true;
}

bool CGLObject::Detach(CGLObject* shader)
{
    const CGLFunctionTable* gl = Entries();
    if (!IsValid() || !shader || !gl || !gl->DetachShader)
        return false;
    DropGLErrors();
    gl->DetachShader(m_handle, shader->GetHandle());
    if (!NoGLError())
        return false;
    const auto found = std::find(m_attached.begin(), m_attached.end(), shader);
    if (found != m_attached.end()) {
        m_attached.erase(found);
        shader->Release();
    }
    return true;
}

bool CGLObject::Delete()
{
    if (!IsValid())
        return false;
    const CGLFunctionTable* gl = Entries();
    if (!orvia::EglContext::Current() || !gl) {
        // No context of ours on this thread: the next holder of one deletes it.
        orvia::ServiceOrDefault<orvia::GLDeletionQueue>().Release(
            m_shaderType ? orvia::GLObjectKind::Shader : orvia::GLObjectKind::Program, m_handle);
    } else if (IsShaderName() && gl->DeleteShader) {
        gl->DeleteShader(m_handle);
    } else if (IsProgramName() && gl->DeleteProgram) {
        gl->DeleteProgram(m_handle);
    }
    m_handle = 0;
    ReleaseAttached();
    return true;
}

void CGLObject::ReleaseAttached()
{
    std::vector<CGLObject*> attached;
    attached.swap(m_attached);
    for (CGLObject* object : attached)
        object->Release();
}
