#pragma once

// CFilterProgram: one of the two programs of a frame buffer's filter pass,
// built from a fragment shader file of the program's "Shaders" folder:
//   quality filter, 4 samples   "Shaders\3DTQ4x.frag"
//   quality filter, 8 samples   "Shaders\3DTQ8x.frag"
//   alpha map                   "Shaders\GenAlphaMap.frag"
// The quality filter resolves the filter target's picture (unit 0) with the
// strength its alpha map (unit 1, "alpha_tex") gives each pixel and keeps
// the target's depth (unit 2, "depth_tex"); "halfx" and "halfy" are half a
// pixel of the frame. A shader that is missing or does not compile leaves
// the program unlinked; the object is still made and Use answers false.
//
// Made, used and deleted on the thread (and context) that asked for it.

#include "scene/ports/OutputTarget.h"

#include <cstdint>

class CGLSLProgram;

namespace orvia {

class CFilterProgram : public IOutputProgram
{
public:
    enum class Kind
    {
        Quality4x,
        Quality8x,
        AlphaMap,
    };
    static const char* FileOf(Kind kind);

    explicit CFilterProgram(Kind kind);
    ~CFilterProgram() override;
    CFilterProgram(const CFilterProgram&) = delete;
    CFilterProgram& operator=(const CFilterProgram&) = delete;

    Kind GetKind() const { return m_kind; }
    bool IsLinked() const { return m_linked; }

    bool Use() override;
    void Stop() override;
    bool IsInUse() const override;
    void SetUniform(const char* name, int32_t value) override;
    void SetUniform4(const char* name, const int32_t values[4]) override;
    void SetUniformFloat(const char* name, float value) override;

private:
    bool Build();

    Kind m_kind;
    CGLSLProgram* m_program = nullptr; // one reference, held here
    bool m_linked = false;
};

} // namespace orvia
