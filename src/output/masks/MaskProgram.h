#pragma once

// CMaskProgram: one of the shader programs of a frame buffer's masks, built
// from a fragment shader file of the program's "Shaders" folder with its
// fragment outputs bound, as the scene's mask passes use it
// (IOutputProgram). A shader that is missing or does not compile leaves the
// program unlinked (the GLSL layer reports why); the object is still made,
// and Use answers false.
//
// Programs (name, file, outputs):
//   "MaskSource"     MaskSource.frag      mask_surface_1 (0), mask_surface_2 (1)
//   "MaskSourceLuma" MaskSourceLuma.frag  mask_surface_1 (0), mask_surface_2 (1)
//   "MaskTarget"     MaskTarget.frag      OutputFragColor (0); samplers depth_tex 1,
//                                         layers_5to8 2, source_tex 3 set after linking
//   "MaskTargetMS"   MaskTargetMS.frag    the same, and "samples"
//   "ShowMaskSource" ShowMaskSource.frag  outColor (0)
//
// Made, used and deleted on the thread (and context) that asked for it.

#include "output/compositor/OutputShaderProgram.h"

#include <cstdint>

namespace orvia {

class CMaskProgram : public COutputShaderProgram
{
public:
    enum class Kind
    {
        Source,
        SourceLuma,
        Target,
        TargetMultisample,
        ShowSource,
    };
    static constexpr int32_t kKindCount = 5;

    // The kind of a program name; false for another name.
    static bool KindOf(const char* name, Kind* kind);
    static const char* NameOf(Kind kind);
    static const char* FileOf(Kind kind);

    // Creates, loads, binds the outputs of and links the program (and sets
    // the samplers of the target programs, leaving it current).
    explicit CMaskProgram(Kind kind);

    Kind GetKind() const { return m_kind; }

private:
    void SetSamplers();

    Kind m_kind;
};

} // namespace orvia
