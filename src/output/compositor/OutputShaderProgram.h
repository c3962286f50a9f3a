#pragma once

// COutputShaderProgram: a GLSL program of an output's own passes (masks,
// filters) built from one fragment shader file of the program's "Shaders"
// folder, as the scene's passes use it (IOutputProgram). A shader that is
// missing or does not compile leaves the program unlinked (the GLSL layer
// reports why); the object is still made, and Use answers false.
//
// Made, used and deleted on the thread (and context) that asked for it.

#include "scene/ports/OutputTarget.h"

#include <cstdint>

class CGLSLProgram;

namespace orvia {

class COutputShaderProgram : public IOutputProgram
{
public:
    COutputShaderProgram();
    ~COutputShaderProgram() override;
    COutputShaderProgram(const COutputShaderProgram&) = delete;
    COutputShaderProgram& operator=(const COutputShaderProgram&) = delete;

    bool IsLinked() const { return m_linked; }
    CGLSLProgram* GetProgram() const { return m_program; }

    bool Use() override;
    void Stop() override;
    bool IsInUse() const override;
    void SetUniform(const char* name, int32_t value) override;
    void SetUniform4(const char* name, const int32_t values[4]) override;
    void SetUniformFloat(const char* name, float value) override;

protected:
    // Names, creates, loads and links the program, binding fragment output
    // i to outputs[i] (null entries are skipped). False, and unlinked, at
    // the first step that fails.
    bool Build(const char* name, const char* file, const char* const* outputs = nullptr, int32_t outputCount = 0);

private:
    CGLSLProgram* m_program = nullptr; // one reference, held here
    bool m_linked = false;
};

} // namespace orvia
