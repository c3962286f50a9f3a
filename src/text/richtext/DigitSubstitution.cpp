#include "text/richtext/DigitSubstitution.h"

namespace orvia {

char16_t NationalDigitZero(uint32_t lcid)
{
    switch (lcid & 0x3FF) {
    case 0x01:   // Arabic
        return 0x0660;
    case 0x20:   // Urdu
    case 0x29:   // Persian
        return 0x06F0;
    case 0x39:   // Hindi
    case 0x4E:   // Marathi
    case 0x57:   // Konkani
    case 0x61:   // Nepali
        return 0x0966;
    case 0x45:   // Bengali
        return 0x09E6;
    case 0x46:   // Punjabi
        return 0x0A66;
    case 0x47:   // Gujarati
        return 0x0AE6;
    case 0x49:   // Tamil
        return 0x0BE6;
    case 0x4A:   // Telugu
        return 0x0C66;
    case 0x4B:   // Kannada
        return 0x0CE6;
    case 0x4C:   // Malayalam
        return 0x0D66;
    case 0x1E:   // Thai
        return 0x0E50;
    case 0x54:   // Lao
        return 0x0ED0;
    case 0x51:   // Tibetan
        return 0x0F20;
    case 0x53:   // Khmer
        return 0x17E0;
    default:
        return 0;
    }
}

char16_t ScriptDigitZero(char32_t c)
{
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFEFF))
        return 0x0660;
    struct Block
    {
        char32_t first;
        char32_t last;
        char16_t zero;
    };
    static const Block kBlocks[] = {
        {0x0900, 0x097F, 0x0966}, {0x0980, 0x09FF, 0x09E6}, {0x0A00, 0x0A7F, 0x0A66}, {0x0A80, 0x0AFF, 0x0AE6},
        {0x0B00, 0x0B7F, 0x0B66}, {0x0B80, 0x0BFF, 0x0BE6}, {0x0C00, 0x0C7F, 0x0C66}, {0x0C80, 0x0CFF, 0x0CE6},
        {0x0D00, 0x0D7F, 0x0D66}, {0x0E00, 0x0E7F, 0x0E50}, {0x0E80, 0x0EFF, 0x0ED0}, {0x0F00, 0x0FFF, 0x0F20},
        {0x1780, 0x17FF, 0x17E0},
    };
    for (const Block& block : kBlocks) {
        if (c >= block.first && c <= block.last)
            return block.zero;
    }
    return 0;
}

} // namespace orvia
