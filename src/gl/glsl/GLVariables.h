#pragma once

// CGLVariables: the active variables of one linked GLSL program by the
// driver's index, rebuilt from the driver after every successful link
// (Refresh). Callers look variables up again each time they set them: a
// relink deletes the variables of the previous link.

#include "platform/egl/GLHeaders.h"

#include <map>
#include <string>

class CGLSLProgram;
class CGLVariable;

class CGLVariables
{
public:
    explicit CGLVariables(CGLSLProgram* program) : m_program(program) {}
    /* 0 */ virtual ~CGLVariables();
    CGLVariables(const CGLVariables&) = delete;
    CGLVariables& operator=(const CGLVariables&) = delete;

    /* 1 */ virtual int GetCount() const { return static_cast<int>(m_variables.size()); }
    // Deletes every variable.
    /* 2 */ virtual void Clear();
    // Rebuilds the map from the linked program: false without a program.
    // A variable the driver will not describe ends the walk; the ones found
    // before it stay.
    /* 3 */ virtual bool Refresh() = 0;
    // The first variable named exactly `name` in index order, else the first
    // whose name contains `name`; null when none does.
    /* 4 */ virtual CGLVariable* Find(const char* name) const;
    /* 5 */ virtual CGLVariable* GetAt(int index) const;
    // Stores `variable` under `index`, deleting a different one stored there.
    /* 6 */ virtual bool SetAt(int index, CGLVariable* variable);

    CGLSLProgram* GetProgram() const { return m_program; }
    // The scratch buffer the driver writes names into while the map is
    // rebuilt; its size is the buffer size handed to the driver.
    std::string& NameBuffer() { return m_nameBuffer; }

protected:
    // The walk of Refresh: `maxLengthName` and `countName` are the program
    // parameters with the longest name and the count; `make` makes a
    // variable of the map's kind.
    bool RefreshWith(GLenum maxLengthName, GLenum countName, CGLVariable* (*make)(CGLVariables* owner));

private:
    std::string m_nameBuffer;
    CGLSLProgram* m_program;
    std::map<int, CGLVariable*> m_variables;
};
