#include "output/compositor/FilterProgram.h"

namespace orvia {

const char* CFilterProgram::FileOf(Kind kind)
{
    switch (kind) {
    case Kind::Quality4x:
        return "Shaders\\3DTQ4x.frag";
    case Kind::Quality8x:
        return "Shaders\\3DTQ8x.frag";
    case Kind::AlphaMap:
        break;
    }
    return "Shaders\\GenAlphaMap.frag";
}

CFilterProgram::CFilterProgram(Kind kind) : m_kind(kind)
{
    Build(kind == Kind::AlphaMap ? "GenAlphaMap" : "QualityFilter", FileOf(kind));
}

} // namespace orvia
