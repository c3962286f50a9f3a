#pragma once

// EFFPAR: the effect parameters of text: face colour and transparency, shear,
// rotation, aspect, leading, kerning, space width, six edge layers, textures,
// colour ramps, the text-change identity (a GUID) and an optional bitmap font.
// Copied by value. The stored form is the 3,680-byte EffparRecord it derives
// from; the bitmap font is held beside it as a shared pointer (its share count
// follows the holders), and the record keeps only the font's id.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EffparRecord.h"

#include <cstdint>
#include <memory>
#include <string>

class BitmapFontRecord;
class ROVUColorGradient;

class EFFPAR : public EffparRecord
{
public:
    enum EdgeType : int32_t {
        kEdgeBorder = 0,       // all around the glyph
        kEdgeDropShadow = 1,   // a blurred copy moved along the edge angle
        kEdgeOffset = 2,       // a solid copy moved along the edge angle
        kEdgeGlow = 3,         // a soft border
    };

    static constexpr size_t kRecordSize = sizeof(EffparRecord);

    // White face, aspect 1.0, sample ratio 4, anti-alias on, edges at 135
    // degrees (down and right) with size 5, no edges in use.
    EFFPAR();
    EFFPAR(const EFFPAR& other);
    EFFPAR& operator=(const EFFPAR& other);
    ~EFFPAR();

    // Every stored byte and the attached bitmap font are equal.
    bool operator==(const EFFPAR& other) const;
    bool operator!=(const EFFPAR& other) const { return !(*this == other); }

    // Whether the two look the same: equal apart from the identity GUID, the
    // changed mark, the apply mode and the update flag.
    static bool IsBasicallyTheSame(const EFFPAR& a, const EFFPAR& b);
    bool IsBasicallyTheSame(const EFFPAR& other) const { return IsBasicallyTheSame(*this, other); }

    // The bitmap font (null: none). Setting it raises the new font's share
    // count and lowers the old one's; the record keeps the font's id.
    void SetBitmapFontPointer(std::shared_ptr<BitmapFontRecord> font);
    BitmapFontRecord* GetBitmapFontPointer() const { return m_pBitmapFont.get(); }
    const std::shared_ptr<BitmapFontRecord>& BitmapFont() const { return m_pBitmapFont; }

    // Brings every field into its range (edge count 0-6, transparencies 0-100,
    // positive aspect and sample ratio, ramp counts 0-12, drawing cases 0-8,
    // NUL-terminated texture names, switches 0 or 1). True when nothing changed.
    bool Validate();

    // The face colour with its alpha in the high byte, and the setter that
    // takes such a word and switches the face's texture and ramp off. The
    // alpha becomes the transparency (percent); the exact alpha is kept too
    // and answered while the transparency still matches it.
    uint32_t FaceColorWithAlpha() const;
    void SetFaceColorWithAlpha(uint32_t color);
    // The same for an edge layer (0-5).
    uint32_t EdgeColorWithAlpha(int32_t edge) const;
    void SetEdgeColorWithAlpha(int32_t edge, uint32_t color);

    // Copies every field of edge `from` to edge `to` (0-5); false out of range.
    bool CopyEdge(int32_t from, int32_t to);
    // Makes edge 5 the 3D template's edge in a solid colour: colour,
    // transparency, its texture and ramp off, its ramp corners 0, 3, 6 and 9 in
    // the colour (so that a ramp switched on later starts from it), and the 3D
    // edge switch set to `on`.
    void Config3DTemplateEdge(uint32_t color, int32_t transparency, bool on);
    // Whether an edge in use reaches to the left of the glyph: a border or a
    // glow, or a shadow or offset whose angle points left (181-359 degrees).
    bool IsAnyEdgeToTheLeft() const;
    // How far (pixels) the edges in use reach out on each side of the glyph.
    struct EdgeExtents { int32_t left = 0; int32_t top = 0; int32_t right = 0; int32_t bottom = 0; };
    EdgeExtents GetEdgeExtents() const;

    // Sets the face to entry `index` of palette 0 of the palette set (the
    // application's when null): a solid entry gives the colour and its alpha,
    // a gradient entry the face ramp with its drawing case. False for an index
    // outside 0-16 or without a palette set.
    static bool SetToPaletteEntry(EFFPAR* effects, int32_t index, const ROVUColorGradient* palettes = nullptr);

    // A fresh text-change identity.
    void NewGuid();
    bool SameGuid(const EFFPAR& other) const;
    std::string GuidText() const;   // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"

    // Texture names as text (at most 254 bytes each; longer names are cut).
    std::string FaceTextureName() const;
    void SetFaceTextureName(const std::string& name);
    std::string EdgeTextureName(int32_t edge) const;
    void SetEdgeTextureName(int32_t edge, const std::string& name);
    // Whether a layer's texture is drawn: its switch set, its ramp switch clear.
    bool FaceTextureInUse() const { return faceHasTexture != 0 && faceHasRamp == 0; }
    bool EdgeTextureInUse(int32_t edge) const;

    // The stored bytes: the record with hasBitmapFont and bitmapFontId
    // brought in line with the attached font.
    void WriteRecord(uint8_t* out) const;
    // Takes stored bytes; the bitmap font is detached (callers that re-attach
    // one look at hasBitmapFont and bitmapFontId).
    void ReadRecord(const uint8_t* in);

private:
    const EffparRecord& Record() const { return *this; }

    std::shared_ptr<BitmapFontRecord> m_pBitmapFont;
};

// Whether two font and effect pairs would draw differently: the logical
// fonts differ or the effects are not basically the same.
bool FontStylesDifferent(const LOGFONTA& font1, const EFFPAR& effects1, const LOGFONTA& font2,
                         const EFFPAR& effects2);
