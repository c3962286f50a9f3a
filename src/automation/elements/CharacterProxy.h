#pragma once

// CCharacterProxy: one character of a text window's row, as a row's
// Element hands it out: its glyph as an image object, its code, its
// rectangle on the canvas (pixels, as it was when the proxy was made), its
// descent below the row's base line, and a resize of the character. As an
// element it answers Name (the character), Move (within its window, in
// canvas pixels) and the mask switch of the character itself.
//
// The proxy reaches its window through the window's node token, and the
// character only while the window still holds it: a character deleted from
// its window makes every member raise "invalid item".
//
// Members after the element's, in map order: Image, AsciiValue, Rect,
// Descent, Scale.

#include "automation/elements/ElementProxy.h"

#include <array>

class CMyCharObj;
class CWindow2D;

namespace orvia::automation {

class CCharacterProxy : public CElementProxy
{
public:
    // `glyph` (may be null) is an image object whose one reference the
    // proxy takes over; `rect` is left, top, right, bottom in pixels.
    CCharacterProxy(CMyCharObj* character, CWindow2D* window, CDispatchObject* glyph, int32_t code,
                    const std::array<int32_t, 4>& rect, int32_t descent);

    // The proxy of a character of `window` with its glyph drawn from the
    // window's font cache, its rectangle and descent measured in the
    // window's pixels; null without a canvas view or for an element that
    // is no character, or when the glyph cannot be drawn. Called with the
    // window reached.
    static CCharacterProxy* Create(CMyCharObj* character, CWindow2D& window);

    // The steps a character's data is taken in, shared with the text and
    // font objects' character members:
    // the character's rectangle in the window's pixels (left, top, right,
    // bottom): its display-unit edges times the window's scales, each
    // rounded up, moved by the window's display offset (the scales and the
    // offset of the box the window was last drawn in, the canvas view's or
    // the output's; the view's scales before its first draw);
    static std::array<int32_t, 4> PixelRect(CMyCharObj& character, CWindow2D& window);
    // the scales between the window's units and the pixels of the box it
    // was last drawn in (the view's scales before its first draw);
    static std::array<double, 2> DisplayScales(const CWindow2D& window);
    // how far `bottom` lies below a base line `baseLine` display units down
    // (bottom - (baseLine x vertical scale + vertical offset) - 2, cut
    // toward zero);
    static int32_t DescentBelow(int32_t bottom, double baseLine, const CWindow2D& window);
    // the descent below the base line of the window's row `rowKey`; 0
    // without that row;
    static int32_t DescentBelowRow(int32_t bottom, uint16_t rowKey, CWindow2D& window);
    // the glyph cached and drawn from the window's font cache with the
    // canvas view's context borrowed for the drawing: a new image object,
    // null when there is no view or the glyph cannot be drawn.
    static CDispatchObject* DrawGlyph(CMyCharObj& character, CWindow2D& window);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CCharacterProxy"; }

    // The glyph image with one more reference; null without one.
    CDispatchObject* Image();
    int32_t AsciiValue();
    // A new rectangle object each time.
    CDispatchObject* CharacterRect();
    int32_t Descent();
    // Resizes the character to iHoriz and iVert percent; TRUE whenever the
    // character is there, whatever the engine makes of the sizes.
    bool Scale(int32_t horizontal, int32_t vertical);

    CDispatchObject* Rect() override { return CharacterRect(); }
    CDispatchObject* GetImage() override { return Image(); }
    Variant GetName() override;
    bool Move(int32_t x, int32_t y, int32_t frame, bool relative) override;
    bool SetMaskOptions(bool maskObject, bool softMask, bool maskInside, bool alphaTrim) override;
    bool GetMaskOptions(Variant* maskObject, Variant* softMask, Variant* maskInside, Variant* alphaTrim) override;

protected:
    ~CCharacterProxy() override;

private:
    // Runs body(window, character) while the window holds the character;
    // false without one. A character gone from its window raises "invalid item".
    template <class Body>
    bool WithCharacter(Body&& body)
    {
        bool ran = false;
        ReachElement([&](CPrimitive*, CNode*) {
            CWindow2D* window = LiveWindow();
            if (!window)
                return;
            if (!HoldsCharacter(*window))
                CElementTarget::ThrowGone();
            ran = true;
            body(*window, *m_character);
        });
        return ran;
    }
    CWindow2D* LiveWindow() const;
    bool HoldsCharacter(CWindow2D& window) const;
    bool IsMasked();

    CDispatchObject* m_glyph;
    std::array<int32_t, 4> m_rect;
    int32_t m_code;
    int32_t m_descent;
    CMyCharObj* m_character; // reached only while the window holds it
};

} // namespace orvia::automation
