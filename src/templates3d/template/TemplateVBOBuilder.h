#pragma once

// TemplateVBOBuilder: fills a 3D template's batched buffer
// (ThreeDTemplateVBO) character by character. A full build first sizes the
// arrays (Count for every character, then Begin), then copies each
// character's triangles and outline into template space: a position (x, y)
// becomes (x, y) x the character's scale value + its node's position, and
// the node's depth is added to z; the texture coordinates are the glyph's
// own (x, y), as the object-linear texturing of a glyph drawn on its own
// takes them. A refresh only makes the records again (alpha factors and
// texture settings of the frame) over the arrays already uploaded.
//
// Records: each surface of a character starts a record unless it can join
// the one before it: the same render unit and alpha factor and, unless the
// template is homogeneous (every character alike, when one record takes
// them all), identical materials and texture settings.

#include "templates3d/template/TemplateDrawRecord.h"

#include <cstddef>
#include <cstdint>

class CAnimationState;
class CCharacterPrimitive;
class ThreeDRenderUnit;
class ThreeDTemplateVBO;

class TemplateVBOBuilder
{
public:
    struct Settings
    {
        bool refresh = false;       // the records only
        bool merged = false;        // homogeneous: one record while the alpha factor stays
        bool typeOn = false;        // the alpha factor follows each character's visibility
        CAnimationState* templateState = nullptr;   // for the texture attributes
    };

    TemplateVBOBuilder(ThreeDTemplateVBO& buffer, const Settings& settings);

    // Whether a character goes into a batched buffer: a glyph with geometry
    // that is not white space, a line end or hidden by clipping.
    static bool CanBatch(const CCharacterPrimitive& character);
    // The floats a character adds to streams A and B.
    static void Count(const CCharacterPrimitive& character, std::size_t* floatsA, std::size_t* floatsB);
    // A texture coordinate within 1.1920929e-07 of 0 becomes 0, one
    // strictly between 0.9999999 and 1.0000001 becomes 1.
    static float SnapTexCoord(float value);

    // Adds the character (its node evaluated at `state`) to the records and,
    // in a full build, its vertices to the arrays. False when the arrays do
    // not hold it (a refresh over arrays of another text: build again).
    bool Add(CCharacterPrimitive& character, CAnimationState* state, ThreeDRenderUnit* unit);

private:
    TemplateDrawRecord::Channels ChannelsOf(const CCharacterPrimitive& character, CAnimationState* state,
                                            int32_t surface) const;
    bool JoinsLast(const TemplateDrawRecord& last, const TemplateDrawRecord& next) const;
    void CopyTriangles(const CCharacterPrimitive& character, CAnimationState* state, std::size_t group);
    void CopyOutline(const CCharacterPrimitive& character, CAnimationState* state);

    ThreeDTemplateVBO& m_buffer;
    Settings m_settings;
    int32_t m_runA = 0;
    int32_t m_runB = 0;
};
