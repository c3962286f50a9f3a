#pragma once

// CTexFilter: the texture filtering an operator chose for each of up to four
// texture units, packed into the one 32-bit word that graphic objects store.
// Byte n of the word (byte 0 the least significant) belongs to unit n:
//   bits 0-2  minification filter code
//   bits 3-4  magnification filter code (the two low bits of a code)
//   bits 5-7  base-2 logarithm of the maximum anisotropy (0 to 7: 1 to 128)
// Filter codes: 1 GL_NEAREST, 2 GL_LINEAR, 3 GL_NEAREST_MIPMAP_NEAREST,
// 4 GL_NEAREST_MIPMAP_LINEAR, 5 GL_LINEAR_MIPMAP_NEAREST,
// 6 GL_LINEAR_MIPMAP_LINEAR; 0 and 7 read as GL_LINEAR. Any other enumerant is
// stored as 0, so a word of 0 means linear filtering without anisotropy on
// every unit.
//
// Setters and getters ignore units 4 and above (getters answer the defaults).

#include <cstdint>

class CTexFilter
{
public:
    // The OpenGL entry points Apply calls. DriverCalls() calls the driver of
    // the context current on the calling thread; tests give their own.
    struct Calls
    {
        void (*texParameteri)(unsigned int target, unsigned int name, int value);
        void (*texParameterf)(unsigned int target, unsigned int name, float value);
        void (*getFloatv)(unsigned int name, float* values);
        unsigned int (*getError)();
    };
    static const Calls& DriverCalls();

    static constexpr unsigned kUnitCount = 4;

    CTexFilter() = default;
    explicit CTexFilter(unsigned word) : m_word(word) {}
    virtual ~CTexFilter();

    unsigned GetPacked() const { return m_word; }
    void SetPacked(unsigned word) { m_word = word; }
    // The unit's byte inside the word; null for units 4 and above.
    uint8_t* GetUnitByte(unsigned unit);
    const uint8_t* GetUnitByte(unsigned unit) const;

    // Minification filter.
    void SetFilter(unsigned enumerant, unsigned unit);
    unsigned GetFilter(unsigned unit) const;
    // Magnification filter (two bits of the code: a mipmap enumerant keeps
    // only its low bits, as stored words always have).
    void SetMagFilter(unsigned enumerant, unsigned unit);
    unsigned GetMagFilter(unsigned unit) const;
    // The minification filter uses mipmaps.
    bool IsMipmap(unsigned unit) const;

    // Stores log2 of the maximum rounded to the nearest integer (halves away
    // from zero), limited to 0..7: maxima below 1 store 1, above 128 store
    // 128. A maximum that is not a positive finite number leaves the byte
    // unchanged.
    void SetAnisotropy(float maximum, unsigned unit);
    // 2 to the power of the stored logarithm; 1 for units 4 and above.
    double GetAnisotropy(unsigned unit) const;

    // Sets the filters and the anisotropy of the texture bound to
    // GL_TEXTURE_2D on the current context:
    //  1. the minification filter; when the driver then reports an error,
    //     GL_LINEAR instead;
    //  2. the magnification filter (a mipmap enumerant left in the two stored
    //     bits is sent as its non-mipmap filter, which is all magnification
    //     takes);
    //  3. the anisotropy, limited to the driver's maximum when it is above 1
    //     (1 when the driver cannot say), sent also without the extension,
    //     leaving that error to the caller.
    // Units 4 and above apply GL_LINEAR, GL_LINEAR and 1.
    void Apply(unsigned unit) const;
    void Apply(unsigned unit, const Calls& calls) const;

    // The code of an enumerant (0 for an unknown one) and the enumerant of a code.
    static unsigned CodeOf(unsigned enumerant);
    static unsigned EnumerantOf(unsigned code);

private:
    unsigned Field(unsigned unit, int shift, unsigned mask) const;
    void SetField(unsigned unit, int shift, unsigned mask, unsigned value);

    uint32_t m_word = 0;
};
