#pragma once

// IGlyphCharacterMaker: makes the 3D character that draws one glyph of a rich
// text. The 3D text installs one (it owns the nodes it makes); the rich text
// asks it for every glyph that has no node yet (CRichTextPara::
// BuildGlyphCharacters) with the arguments of the character's glyph
// constructor.
//
// Implemented by: the 3D templates (templates3d/template/TemplateGlyphMaker.h,
// which C3DTemplate::BuildCharacterNodes hands to the rich text)

#include "core/types/FontRecords.h"

#include <cstdint>

class CNode;
class CRichTextGlyph;

namespace orvia {

struct GlyphCharacterRequest
{
    // The build parameter and scale a caller without its own passes.
    static constexpr int32_t kNoBuildParam = -100000;

    int32_t code = 0;           // the character's code
    LogFontA logFont{};         // the character's font
    uint16_t glyphId = 0;       // the shaped glyph
    int32_t buildParam = kNoBuildParam;
    double horizontalScale = 1.0;
    int32_t textFlags = 0;
};

class IGlyphCharacterMaker
{
public:
    virtual ~IGlyphCharacterMaker() = default;
    // A node owning a new 3D character for `glyph` (no template); null when
    // it cannot be made, the glyph then keeps no node.
    virtual CNode* MakeGlyphCharacter(const CRichTextGlyph& glyph, const GlyphCharacterRequest& request) = 0;
};

} // namespace orvia
