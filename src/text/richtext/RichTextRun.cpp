#include "text/richtext/RichTextRun.h"

#include "text/fonts/FontFace.h"
#include "text/richtext/RichTextPara.h"

CRichTextChar* CRichTextRun::GetCharAt(int32_t i) const
{
    if (!m_para || i < 0 || i >= m_charCount)
        return nullptr;
    return m_para->GetChar(m_firstChar + i);
}
