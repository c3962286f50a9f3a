#include "gl/glsl/GLVariable.h"

void CGLVariable::Store(std::string name, GLint location, GLenum type)
{
    m_name = std::move(name);
    m_location = location;
    m_type = type;
}
