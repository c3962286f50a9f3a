#pragma once

// CVnxFont: a font record of the legacy translation library: a plain block of
// 4056 bytes whose inside only that library reads. A new record is all
// zeros; assignment copies the whole block.

#include <cstdint>
#include <cstring>

class CVnxFont
{
public:
    static constexpr int kSize = 4056;
    // Legacy font slots are numbered 0 to 15.
    static constexpr int kFontSlots = 16;

    CVnxFont() { std::memset(m_block, 0, sizeof(m_block)); }
    CVnxFont(const CVnxFont&) = default;
    CVnxFont& operator=(const CVnxFont&) = default;
    ~CVnxFont() = default;

    // Whether the index names a legacy font slot.
    static bool IsValidFontIndex(int32_t index) { return index >= 0 && index < kFontSlots; }

    uint8_t* GetBlock() { return m_block; }
    const uint8_t* GetBlock() const { return m_block; }

private:
    uint8_t m_block[kSize];
};

static_assert(sizeof(CVnxFont) == CVnxFont::kSize);
