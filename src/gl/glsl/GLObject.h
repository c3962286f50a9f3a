#pragma once

// CGLObject: the reference-counted base of the GLSL program and shader
// objects. It holds the OpenGL name of one program or shader and, for a
// program, the shaders attached to it (the list owns one reference of each).
//
// The objects call OpenGL directly, not through CGL: the entries of OpenGL
// 2.0 and later come from the calling thread's function table
// (glewGetContext, looked up on every call), glGetError, glFinish and
// glGetIntegerv are the plain OpenGL 1.1 functions. Every operation, the
// constructors included, needs the OpenGL context that owns the object
// current on the calling thread, with a function table selected; without a
// table (or with a driver that lacks shaders) the objects hold no OpenGL
// name and every operation answers false.
//
// Objects start with one reference, held by their creator. Attach hands that
// reference to the program; the program releases it when the shader is
// detached or the program is deleted.

#include "platform/egl/GLHeaders.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CGLFunctionTable;

class CGLObject
{
public:
    /*  0 */ virtual ~CGLObject();
    CGLObject(const CGLObject&) = delete;
    CGLObject& operator=(const CGLObject&) = delete;

    // Makes the OpenGL object when there is none yet; whether there is one.
    /*  1 */ virtual bool Create() = 0;
    // Deletes the OpenGL object (deferred to the next holder of a context
    // when no context of ours is current on the thread) and releases every
    // attached object once; false (nothing changes) when there is no OpenGL
    // object.
    /*  2 */ virtual bool Delete();
    // Attaches a shader, taking over the caller's reference on success. On
    // an OpenGL error the shader is released and the answer is false; when
    // this object has no OpenGL object, `shader` is null or the driver lacks
    // the entry, the answer is false and the caller keeps its reference.
    /*  3 */ virtual bool Attach(CGLObject* shader);
    // Detaches an attached shader and releases it once.
    /*  4 */ virtual bool Detach(CGLObject* shader);
    // The driver's info log of the shader or program; false when there is
    // none (or no OpenGL object). The QString form fills `log` only on success.
    /*  5 */ virtual bool GetInfoLog(std::string& log);
    /*  6 */ virtual bool GetInfoLog(QString& log);
    /*  7 */ virtual int32_t AddRef();
    // At 0 the object deletes itself. Returns the new count.
    /*  8 */ virtual int32_t Release();
    // glGetShaderiv or glGetProgramiv by what the name is; true when no
    // OpenGL error follows.
    /*  9 */ virtual bool GetParameter(GLenum pname, GLint* value);
    // glProgramParameteri; true when no OpenGL error follows.
    /* 10 */ virtual bool SetParameter(GLenum pname, GLint value);
    /* 11 */ virtual bool IsValid() const { return m_handle != 0; }

    GLuint GetHandle() const { return m_handle; }
    // GL_VERTEX_SHADER, GL_GEOMETRY_SHADER or GL_FRAGMENT_SHADER; 0 for programs.
    GLenum GetShaderType() const { return m_shaderType; }
    // The attached shaders in attach order.
    const std::vector<CGLObject*>& Attached() const { return m_attached; }
    int32_t RefCount() const { return m_refs.load(); }

    // Whether glGetError reports no error (it reads every pending one, so
    // that an old error is not blamed on a later call).
    static bool NoGLError();
    // Reads and drops every pending OpenGL error. Each checked operation
    // starts with it, so that an error left by earlier, unrelated drawing does
    // not make the operation fail.
    static void DropGLErrors() { NoGLError(); }

protected:
    explicit CGLObject(GLenum shaderType) : m_shaderType(shaderType) {}

    // The calling thread's function table, or null.
    static const CGLFunctionTable* Entries();
    bool IsShaderName() const;
    bool IsProgramName() const;
    // Empties the attached list, releasing each entry once.
    void ReleaseAttached();

    GLuint m_handle = 0;

private:
    std::atomic<int32_t> m_refs{1};
    const GLenum m_shaderType;
    std::vector<CGLObject*> m_attached;
};
