#include "gl/glsl/GLSLUniform.h"

#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLVariables.h"

bool CGLSLUniform::Query(int index)
{
    CGLVariables* owner = GetOwner();
    const CGLFunctionTable* gl = glewGetContext();
    if (!owner || !owner->GetProgram() || !gl || !gl->GetActiveUniform || !gl->GetUniformLocation)
        return false;
    const GLuint program = owner->GetProgram()->GetHandle();
    std::string& buffer = owner->NameBuffer();
    if (buffer.empty())
        buffer.assign(1, '\0');
    CGLObject::DropGLErrors();
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    gl->GetActiveUniform(program, static_cast<GLuint>(index), static_cast<GLsizei>(buffer.size()), &length, &size,
                         &type, buffer.data());
    const GLint location = gl->GetUniformLocation(program, buffer.c_str());
    if (!CGLObject::NoGLError())
        return false;
    Store(buffer.c_str(), location, type);
    return true;
}

bool CGLSLUniform::GetValue(GLfloat* values)
{
    const GLenum type = GetType();
    if (type != GL_FLOAT && (type < GL_FLOAT_VEC2 || type > GL_FLOAT_VEC4))
        return false;
    const CGLFunctionTable* gl = glewGetContext();
    CGLVariables* owner = GetOwner();
    if (!values || !gl || !gl->GetUniformfv || !owner || !owner->GetProgram())
        return false;
    CGLObject::DropGLErrors();
    gl->GetUniformfv(owner->GetProgram()->GetHandle(), GetLocation(), values);
    return CGLObject::NoGLError();
}

bool CGLSLUniform::SetFloatv(const GLfloat* values, int components)
{
    if (!values)
        return false;
    if (components < 1 || components > 4)
        return true;
    return SetFloats(values, components, 1);
}

bool CGLSLUniform::SetFloatv(const GLfloat* values, int components, int count)
{
    if (!values || components < 1 || components > 4)
        return false;
    return SetFloats(values, components, count);
}

bool CGLSLUniform::SetIntv(const GLint* values, int components)
{
    if (!values)
        return false;
    if (components < 1 || components > 4)
        return true;
    return SetInts(values, components, 1);
}

bool CGLSLUniform::SetIntv(const GLint* values, int components, int count)
{
    if (!values || components < 1 || components > 4)
        return false;
    return SetInts(values, components, count);
}

bool CGLSLUniform::SetFloats(const GLfloat* values, int components, int count)
{
    const CGLFunctionTable* gl = glewGetContext();
    if (!gl)
        return true;
    const PFNGLUNIFORM1FVPROC entries[4] = {gl->Uniform1fv, gl->Uniform2fv, gl->Uniform3fv, gl->Uniform4fv};
    if (PFNGLUNIFORM1FVPROC entry = entries[components - 1])
        entry(GetLocation(), count, values);
    return true;
}

bool CGLSLUniform::SetInts(const GLint* values, int components, int count)
{
    const CGLFunctionTable* gl = glewGetContext();
    if (!gl)
        return true;
    const PFNGLUNIFORM1IVPROC entries[4] = {gl->Uniform1iv, gl->Uniform2iv, gl->Uniform3iv, gl->Uniform4iv};
    if (PFNGLUNIFORM1IVPROC entry = entries[components - 1])
        entry(GetLocation(), count, values);
    return true;
}
