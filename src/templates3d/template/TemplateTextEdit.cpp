// C3DTemplate: the text, selection and fonts changed from outside the editor
// (automation clients), each change laid out at once.

#include "templates3d/template/Template3D.h"

#include "scene/node/Node.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextPara.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A copy of the text to change (an empty text when the template has none).
std::unique_ptr<CRichTextPara> CopyOf(const CRichTextPara* para)
{
    return para ? std::make_unique<CRichTextPara>(*para) : std::make_unique<CRichTextPara>();
}

// The format a font gives, over the format it replaces.
orvia::CharFormat2A FormatOf(const orvia::LogFontA& font, orvia::CharFormat2A base)
{
    LogFontToCharFormat(font, &base);
    return base;
}

} // namespace

QString C3DTemplate::GetUntrimmedText() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_strText;
}

void C3DTemplate::ReplaceText(const QString& text)
{
    std::unique_ptr<CRichTextPara> fresh;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        fresh = CopyOf(m_pPara.get());
    }
    fresh->SetText(text);
    fresh->SetSelection(0, 0);
    RelayoutNow(std::move(fresh));
    UpdateTextManager();
}

bool C3DTemplate::IsSpellChecked() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    return m_bSpellChecked;
}

void C3DTemplate::SetSpellChecked(bool checked)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    m_bSpellChecked = checked;
}

void C3DTemplate::ReplaceTextRange(int32_t first, int32_t end, const QString& text)
{
    std::unique_ptr<CRichTextPara> fresh;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        fresh = CopyOf(m_pPara.get());
    }
    const int32_t count = fresh->GetCharCount();
    first = std::clamp(first, 0, count);
    end = std::clamp(end < 0 ? count : end, first, count);
    const CRichTextChar* replaced = first < end ? fresh->GetChar(first) : nullptr;
    if (replaced) {
        const orvia::CharFormat2A format = fresh->GetFormat(replaced->GetFormatIndex());
        fresh->DeleteChars(first, end - first);
        fresh->InsertText(first, text, format);
    } else {
        fresh->InsertText(first, text);
    }
    const int32_t last = std::min(first + static_cast<int32_t>(text.size()), fresh->GetCharCount());
    fresh->SetSelection(first, last);
    RelayoutNow(std::move(fresh));
    UpdateTextManager();
}

orvia::IXmpTargetRole::Kind C3DTemplate::GetXmpTargetKind(const QString&) const
{
    return orvia::IXmpTargetRole::Kind::kTemplate;
}

QString C3DTemplate::GetXmpText(const QString&) const
{
    const QString text = GetUntrimmedText();
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]")));
    return end < 0 ? text : text.left(end);
}

void C3DTemplate::SetXmpText(const QString&, const QString& value)
{
    ReplaceText(value);
}

QString C3DTemplate::GetXmpElementName(const QString&) const
{
    const CNode* node = GetOwnerNode();
    return node ? QString::fromStdString(node->GetName()) : GetObjectName();
}

void C3DTemplate::GetSelectionRange(int32_t* first, int32_t* end) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    int32_t start = 0;
    int32_t stop = 0;
    if (m_pPara)
        m_pPara->GetSelection(&start, &stop);
    if (first)
        *first = start;
    if (end)
        *end = stop;
}

void C3DTemplate::SetSelectionRange(int32_t first, int32_t end)
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    if (!m_pPara)
        return;
    const int32_t count = m_pPara->GetCharCount();
    const int32_t stop = end < 0 || end > count ? count : end;
    // The selected characters' nodes join the selection set, which the
    // surface property setters then reach.
    SelectRange(std::clamp(first, 0, stop), stop);
}

void C3DTemplate::ApplySelectionFont(const orvia::LogFontA& font)
{
    int32_t first = 0;
    int32_t end = 0;
    orvia::CharFormat2A format;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return;
        m_pPara->GetSelection(&first, &end);
        if (first >= end)
            return;
        format = FormatOf(font, m_pPara->GetCharFormat(first));
    }
    ApplyCharFormat(first, end, format);
}

void C3DTemplate::ApplyDefaultFont(const orvia::LogFontA& font)
{
    std::unique_ptr<CRichTextPara> fresh;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        m_lfDefault = font;
        fresh = CopyOf(m_pPara.get());
    }
    const orvia::CharFormat2A format = FormatOf(font, fresh->GetDefaultCharFormat());
    fresh->SetDefaultCharFormat(format);
    fresh->SetCurrentCharFormat(format);
    fresh->SetCharFormat(0, fresh->GetCharCount(), format);
    RelayoutInNewFormats(std::move(fresh));
}

void C3DTemplate::RelayoutInNewFormats(std::unique_ptr<CRichTextPara> text)
{
    // A character of the same code in another font is another glyph: its
    // node is made again, not carried over with the old font.
    const bool compared = m_text->compareFormats;
    m_text->compareFormats = true;
    RelayoutNow(std::move(text));
    m_text->compareFormats = compared;
}
