#include "text/engine2d/EngineGlobals.h"

std::atomic<int16_t> giTrueTypeOffset{0};

namespace {

std::atomic<bool> g_keyboardLTR{true};
std::atomic<int32_t> g_vnxYOffset{0};

} // namespace

bool KeyboardLTR()
{
    return g_keyboardLTR.load(std::memory_order_relaxed);
}

void SetKeyboardLayoutLTR(bool leftToRight)
{
    g_keyboardLTR.store(leftToRight, std::memory_order_relaxed);
}

bool LanguageLTR(uint16_t languageId)
{
    switch (languageId & 0x3FF) {
    case 0x01:   // Arabic
    case 0x0D:   // Hebrew
    case 0x20:   // Urdu
    case 0x29:   // Persian
    case 0x3D:   // Yiddish
    case 0x5A:   // Syriac
    case 0x63:   // Pashto
    case 0x65:   // Divehi
    case 0x80:   // Uyghur
        return false;
    default:
        return true;
    }
}

void VnxYOffsetReset(int32_t offset)
{
    g_vnxYOffset.store(offset, std::memory_order_relaxed);
}

int32_t VnxYOffset()
{
    return g_vnxYOffset.load(std::memory_order_relaxed);
}

bool chk_splchar(const uint8_t* table, size_t entrySize, int32_t code)
{
    if (!table || entrySize == 0 || code < 0 || code >= 0xC0)
        return false;
    const uint8_t first = table[static_cast<size_t>(code) * entrySize];
    return first == 0xAA || (first & 0x42) != 0;
}
