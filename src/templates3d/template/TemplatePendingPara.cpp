// C3DTemplate: the row paragraph the template update window keeps while the
// operator edits the template's row, and the text's default format the row
// is shown in.

#include "templates3d/template/Template3D.h"

#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"

void C3DTemplate::SetPendingPara(std::unique_ptr<CRichTextPara> para)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    m_pPendingPara = std::move(para);
}

orvia::CharFormat2A C3DTemplate::GetTextCharFormat() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_pPara ? m_pPara->GetDefaultCharFormat() : orvia::DefaultCharFormat();
}
