#pragma once

// CGLVariable: one active variable (uniform or vertex attribute) of a linked
// GLSL program, as the driver describes it. Made and owned by the program's
// map (CGLVariables); a relink deletes it.

#include "platform/egl/GLHeaders.h"

#include <string>

class CGLVariables;

class CGLVariable
{
public:
    explicit CGLVariable(CGLVariables* owner) : m_owner(owner) {}
    /* 0 */ virtual ~CGLVariable() = default;
    CGLVariable(const CGLVariable&) = delete;
    CGLVariable& operator=(const CGLVariable&) = delete;

    // Reads the driver's description of the active variable `index`.
    /* 1 */ virtual bool Query(int index) = 0;
    // The variable's current value as floats, where the kind allows it.
    /* 2 */ virtual bool GetValue(GLfloat* values) = 0;
    // The second value query of the interface; no kind answers it.
    /* 3 */ virtual bool GetValue(GLint* values) = 0;

    const std::string& GetName() const { return m_name; }
    GLint GetLocation() const { return m_location; }
    GLenum GetType() const { return m_type; }
    CGLVariables* GetOwner() const { return m_owner; }

protected:
    // Stores what a successful query found.
    void Store(std::string name, GLint location, GLenum type);

private:
    CGLVariables* m_owner;
    std::string m_name;
    GLint m_location = -1;
    GLenum m_type = 0;
};
