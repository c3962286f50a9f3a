#include "text/richtext/RichTextChar.h"

#include "text/fonts/FontFace.h"

CRichTextChar::CRichTextChar(char16_t code, int32_t index, uint16_t formatIndex, uint8_t kind)
    : m_code(code), m_kind(kind), m_format(formatIndex), m_index(index)
{
}
