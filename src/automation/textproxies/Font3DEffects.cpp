#include "automation/textproxies/Font3DEffects.h"

C3DFontEffects::C3DFontEffects(const C3DFontEffects& other)
{
    *this = other;
}

C3DFontEffects& C3DFontEffects::operator=(const C3DFontEffects& other)
{
    if (&other == this)
        return *this;
    effects = other.effects;
    changeMask = other.changeMask;
    characterDepth = other.characterDepth;
    bevelDepth = other.bevelDepth;
    curveSmoothness = other.curveSmoothness;
    bevelType = other.bevelType;
    bevelMode = other.bevelMode;
    leading = other.leading;
    kerning = other.kerning;
    spacing = other.spacing;
    borders->CopyFrom(*other.borders);
    return *this;
}
