#pragma once

// CGLSLProgram: a GLSL program object: the shaders attached to it, linking
// with the operator-facing diagnostics, the maps of its active uniforms and
// attributes, and binding that gives the previously bound program back.
//
// Typical life: make the program; make each shader, load it, attach it;
// bind fragment outputs; Link (on failure the caller deletes the program);
// then per frame Use(true), set uniforms, draw, Use(false).

#include "gl/glsl/GLObject.h"

#include <memory>
#include <string>

class CGLSLAttribute;
class CGLSLAttributes;
class CGLSLUniform;
class CGLSLUniforms;

class CGLSLProgram : public CGLObject
{
public:
    CGLSLProgram();
    ~CGLSLProgram() override;

    // Makes the OpenGL program and its two maps when there is none yet.
    /*  1 */ bool Create() override;
    // Destroys the maps, then deletes the program as CGLObject::Delete does.
    /*  2 */ bool Delete() override;
    // Compiles every attached shader in attach order, then Relink. A shader
    // that fails shows the compile-failure prompt and, while logging is on,
    // writes its log on the "Shader" channel at level 7; the rest are then
    // not compiled. A compiler log of a shader that compiles goes to the
    // channel at level 1. A link failure shows the link-failure prompt.
    /* 12 */ virtual bool Link();
    // Links and rebuilds the maps, without diagnostics. A failed link leaves
    // the maps as they were.
    /* 13 */ virtual bool Relink();
    // true: binds the program, keeping the one bound before unless this one
    // is already bound. false: binds the one kept (0 when none was).
    /* 14 */ virtual bool Use(bool enable);
    /* 15 */ virtual void SetName(const char* name) { m_name = name ? name : ""; }
    /* 16 */ virtual const char* GetName() const { return m_name.c_str(); }

    // Valid, and the program bound in the current context.
    bool IsCurrent() const;
    // Binds a fragment output name to a colour number; call after attaching
    // and before Link. Nothing happens without the entry.
    void BindFragDataLocation(GLuint colorNumber, const char* name);
    // -1 when the name is not a program or the driver lacks the entry.
    GLint GetFragDataLocation(const char* name) const;

    CGLSLUniform* GetUniform(const char* name) const;
    CGLSLUniform* GetUniformAt(int index) const;
    CGLSLAttribute* GetAttribute(const char* name) const;
    CGLSLAttribute* GetAttributeAt(int index) const;
    int GetUniformCount() const;
    int GetAttributeCount() const;

    // The program that Use(true) found bound (0 at first).
    GLuint GetPreviousProgram() const { return m_previous; }

private:
    bool CompileAttached();

    std::unique_ptr<CGLSLUniforms> m_uniforms;
    std::unique_ptr<CGLSLAttributes> m_attributes;
    std::string m_name;
    GLuint m_previous = 0;
};
