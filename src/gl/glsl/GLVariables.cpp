#include "gl/glsl/GLVariables.h"

#include "gl/glsl/GLSLProgram.h"
#include "gl/glsl/GLVariable.h"

#include <cstring>

CGLVariables::~CGLVariables()
{
    Clear();
}

void CGLVariables::Clear()
{
    for (auto& [index, variable] : m_variables)
        delete variable;
    m_variables.clear();
}

CGLVariable* CGLVariables::Find(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& [index, variable] : m_variables) {
        if (variable->GetName() == name)
            return variable;
    }
    for (const auto& [index, variable] : m_variables) {
        if (variable->GetName().find(name) != std::string::npos)
            return variable;
    }
    return nullptr;
}

CGLVariable* CGLVariables::GetAt(int index) const
{
    const auto found = m_variables.find(index);
    return found == m_variables.end() ? nullptr : found->second;
}

bool CGLVariables::SetAt(int index, CGLVariable* variable)
{
    CGLVariable*& slot = m_variables[index];
    if (slot && slot != variable)
        delete slot;
    slot = variable;
    return true;
}

bool CGLVariables::RefreshWith(GLenum maxLengthName, GLenum countName, CGLVariable* (*make)(CGLVariables*))
{
    if (!m_program)
        return false;
    GLint longest = 0;
    GLint count = 0;
    m_program->GetParameter(maxLengthName, &longest);
    m_program->GetParameter(countName, &count);
    // Room for the longest name and its terminating zero, and never empty.
    m_nameBuffer.assign(static_cast<size_t>(longest > 0 ? longest : 0) + 1, '\0');
    Clear();
    for (int index = 0; index < count; ++index) {
        CGLVariable* variable = make(this);
        if (!variable->Query(index)) {
            delete variable;
            break;
        }
        SetAt(index, variable);
    }
    m_nameBuffer.clear();
    m_nameBuffer.shrink_to_fit();
    return true;
}
