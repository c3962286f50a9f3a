#include "gl/glsl/GLSLAttribute.h"

#include "gl/GLFunctionTable.h"
#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLVariables.h"

bool CGLSLAttribute::Query(int index)
{
    CGLVariables* owner = GetOwner();
    const CGLFunctionTable* gl = glewGetContext();
    if (!owner || !owner->GetProgram() || !gl || !gl->GetActiveAttrib || !gl->GetAttribLocation)
        return false;
    const GLuint program = owner->GetProgram()->GetHandle();
    std::string& buffer = owner->NameBuffer();
    if (buffer.empty())
        buffer.assign(1, '\0');
    CGLObject::DropGLErrors();
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    gl->GetActiveAttrib(program, static_cast<GLuint>(index), static_cast<GLsizei>(buffer.size()), &length, &size,
                        &type, buffer.data());
    if (!CGLObject::NoGLError())
        return false;
    const GLint location = gl->GetAttribLocation(program, buffer.c_str());
    if (!CGLObject::NoGLError())
        return false;
    Store(buffer.c_str(), location, type);
    return true;
}
