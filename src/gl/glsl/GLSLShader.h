#pragma once

// CGLSLShader: one GLSL shader object: its source, read from a file in the
// program's folder or handed over as text, optionally with a block of
// #define lines put after the "#version" line, and its compilation.
// CGLSLVertexShader, CGLSLGeometryShader and CGLSLFragmentShader set the
// kind.

#include "gl/glsl/GLObject.h"

#include <string>

class CFile;

class CGLSLShader : public CGLObject
{
public:
    ~CGLSLShader() override;

    /*  1 */ bool Create() override;
    // Reads an open file whole and hands its text to SetSource (with the
    // defines when given); false when the file cannot be read.
    /* 12 */ virtual bool LoadFromCFile(CFile& file, const char* defines);
    // Reads a file given relative to the program's folder, in the stored
    // form that callers use ("Shaders\\BlinnPhongShader\\Vertex.vert"). A
    // file that cannot be opened shows "Shader file %s not found!" with the
    // full path and logs it on the "Shader" channel; the full path is kept as
    // the shader's file path either way.
    /* 13 */ virtual bool LoadFromFile(const char* path, const char* defines);
    /* 14 */ virtual bool LoadFromCFile(CFile& file) { return LoadFromCFile(file, nullptr); }
    /* 15 */ virtual bool LoadFromFile(const char* path) { return LoadFromFile(path, nullptr); }
    // Puts the defines into the source (ShaderSource.h) and hands it over.
    /* 16 */ virtual bool SetSource(const char* source, const char* defines);
    // Keeps the text as the source and hands it to the driver (glShaderSource,
    // then glFinish); false only without an OpenGL object.
    /* 17 */ virtual bool SetSource(const char* source);
    // Compiles; true when the compile status is set.
    /* 18 */ virtual bool Compile();

    // The last text handed to the driver.
    const std::string& GetSource() const { return m_source; }
    // The full path of the last file a path-taking load was asked to read.
    const std::string& GetFilePath() const { return m_filePath; }

    // The full path of a file named relative to the program's folder: the
    // existing file when its name matches without regard to case.
    static std::string ProgramFilePath(const char* relativePath);

protected:
    explicit CGLSLShader(GLenum shaderType);

private:
    bool LoadText(const std::string& text, const char* defines);

    std::string m_source;
    std::string m_filePath;
};
