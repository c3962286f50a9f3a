#pragma once

// CFilterProgram: one of the two programs of a frame buffer's filter pass,
// built from a fragment shader file of the program's "Shaders" folder:
//   quality filter, 4 samples   "Shaders\3DTQ4x.frag"
//   quality filter, 8 samples   "Shaders\3DTQ8x.frag"
//   alpha map                   "Shaders\GenAlphaMap.frag"
// The quality filter resolves the filter target's picture (unit 0) with the
// strength its alpha map (unit 1, "alpha_tex") gives each pixel and keeps
// the target's depth (unit 2, "depth_tex"); "halfx" and "halfy" are half a
// pixel of the frame.

#include "output/compositor/OutputShaderProgram.h"

namespace orvia {

class CFilterProgram : public COutputShaderProgram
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

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace orvia
