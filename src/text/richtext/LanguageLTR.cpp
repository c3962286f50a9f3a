#include "text/richtext/LanguageLTR.h"

bool LanguageLTR(uint32_t language)
{
    switch (language & 0x3FF) {
    case 0x01:   // Arabic
    case 0x0D:   // Hebrew
    case 0x20:   // Urdu
    case 0x29:   // Persian
    case 0x3D:   // Yiddish
    case 0x59:   // Sindhi
    case 0x5A:   // Syriac
    case 0x63:   // Pashto
    case 0x65:   // Divehi
    case 0x80:   // Uyghur
    case 0x92:   // Central Kurdish
        return false;
    default:
        return true;
    }
}
