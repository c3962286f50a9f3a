#include "xmltemplates/update/TemplateUpdateDiag.h"

#include "objects2d/data/UpdateEntry.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/KeyboardLayout.h"
#include "text/richtext/RichTextPara.h"
#include "ui/texttools/WideRichEdit.h"
#include "views/MfcglView.h"
#include "xmltemplates/update/UpdatePaging.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace orvia::xmltemplates {

namespace {

// The box shows every line break of a template's text as code 4, as the
// rows of every page do.
void TemplateRowBreaksAsCode4(orvia::ui::CWideRichEdit& box)
{
    QTextDocument* document = box.document();
    for (QTextBlock block = document->lastBlock(); block.isValid() && block != document->firstBlock();
         block = block.previous()) {
        QTextCursor mark(document);
        mark.setPosition(block.position() - 1);
        mark.setPosition(block.position(), QTextCursor::KeepAnchor);
        mark.insertText(QString(QChar(CUpdatePaging::kBoxLineBreak)));
    }
}

} // namespace

CTemplateUpdateDiag::CTemplateUpdateDiag(CTimelineDoc* document)
    : CUpdateAdjustingDiag(QStringLiteral("Text Update"), document)
{
}

// The canvas view lists the fields (the fourth list, the descriptions, is
// not shown); the page keeps one entry per row.
void CTemplateUpdateDiag::CollectEntries()
{
    CMfcglView* view = CanvasView();
    if (!view || IsBusy())
        return;
    ClearEntries();
    QStringList descriptions;
    std::vector<UpdateEntry*> records;
    view->ListTemplateFields(m_collectedValues, m_names, m_numbers, descriptions, kUpdateCollection, &records);
    for (UpdateEntry* record : records)
        m_entries.AddTail(record);
    m_nCollected = view->GetTemplateFieldCount();
    ShowEntries();
}

// The canvas view writes every row's edited text into its field (unchanged
// ones stay as they are); the names its 3D templates queued are dropped,
// then the views redraw.
void CTemplateUpdateDiag::ApplyUpdates()
{
    m_refused = 0;
    if (CMfcglView* view = CanvasView()) {
        m_refused = view->ApplyTemplateTexts(m_editedValues, kUpdateCollection);
        if (CSceneGraph* scene = view->GetCurrentScene())
            scene->ClearQueuedNames();
    }
    if (m_refused > 0)
        CLogger::Instance().Log(7, "Main", "Template Update: %d of %d fields could not be written", m_refused,
                                static_cast<int>(m_editedValues.size()));
    CUpdateAdjustingDiag::ApplyUpdates();
}

// The first show reads the boxes' paragraph format. A 3D template's row
// shows its text with its formats; any other row plain text.
void CTemplateUpdateDiag::ShowValue(int row, int index, const QString& value, bool edited)
{
    if (!m_paraFormatRead) {
        if (orvia::ui::CWideRichEdit* first = ValueBox(0))
            first->GetParagraphFormat(&m_paraAlignment, &m_paraRightToLeft);
        m_paraFormatRead = true;
    }
    if (C3DTemplate* textTemplate = TemplateOfRow(row, index); textTemplate && textTemplate->GetPara()) {
        ShowTemplateRow(row, *textTemplate, value, edited);
        return;
    }
    CUpdateAdjustingDiag::ShowValue(row, index, value, edited);
    FillBox(row, [](orvia::ui::CWideRichEdit& box) {
        QTextCursor whole(box.document());
        whole.select(QTextCursor::Document);
        whole.setCharFormat(QTextCharFormat());
    });
    ApplyParagraphFormat(row);
    ApplyRowFontToBox(row);
}

// Not edited: the template's own text (a kept row paragraph is dropped);
// edited: the kept row paragraph when there is one.
void CTemplateUpdateDiag::ShowTemplateRow(int row, C3DTemplate& textTemplate, const QString& value, bool edited)
{
    orvia::CharFormat2A format = textTemplate.GetTextCharFormat();
    format.dwMask &= ~orvia::kCfmBackColor;
    m_rowFormats[static_cast<size_t>(row)] = format;
    PrepareRowInput(row, textTemplate);
    if (!edited)
        textTemplate.SetPendingPara(nullptr);
    const CRichTextPara* shown = edited && textTemplate.GetPendingPara() ? textTemplate.GetPendingPara()
                                                                         : textTemplate.GetPara();
    FillBox(row, [shown](orvia::ui::CWideRichEdit& box) {
        box.clear();
        shown->FillRichEdit(&box, CRichTextPara::kFillReplaceAll);
        TemplateRowBreaksAsCode4(box);
        QTextCursor start(box.document());
        box.setTextCursor(start);
    });
    ApplyParagraphFormat(row);
    ApplyRowFontToBox(row);
    // A value the paragraph does not hold (the text changed elsewhere) is
    // shown as it stands.
    if (ValueBox(row)->GetWindowTextW() != value)
        SetBoxText(row, value);
}

// A 3D template's row keeps what the box holds, formats and all, as the
// template's pending row paragraph; the plain text is the edited value.
void CTemplateUpdateDiag::StoreValue(int row, int index, const QString& value)
{
    if (C3DTemplate* textTemplate = TemplateOfRow(row, index); textTemplate && row >= 0 && row < kRows) {
        auto pending = std::make_unique<CRichTextPara>(QString(), m_rowFormats[static_cast<size_t>(row)]);
        pending->SetDefaultCharFormat(m_rowFormats[static_cast<size_t>(row)]);
        if (pending->ReadFromRichEdit(ValueBox(row)))
            textTemplate->SetPendingPara(std::move(pending));
        ApplyRowFontToBox(row);
    }
    CUpdateAdjustingDiag::StoreValue(row, index, value);
}

void CTemplateUpdateDiag::OnRowFocus(int row)
{
    if (C3DTemplate* textTemplate = TemplateOfRow(row, RowToIndex(row + 1)); textTemplate && textTemplate->GetPara())
        PrepareRowInput(row, *textTemplate);
}

C3DTemplate* CTemplateUpdateDiag::TemplateOfRow(int row, int index) const
{
    if (row < 0 || row >= kRows || index < 0)
        return nullptr;
    return TemplateOfEntry(m_entries.GetAt(static_cast<size_t>(index)));
}

// The input switches to the language of the template's text, and the box
// takes the language options of the input.
void CTemplateUpdateDiag::PrepareRowInput(int row, const C3DTemplate& textTemplate)
{
    const uint32_t layout = textTemplate.GetDefaultKeyboardLayout();
    if (layout != 0 && layout != orvia::CurrentKeyboardLayout())
        orvia::SwitchKeyboardLayout(layout, true);
    if (orvia::ui::CWideRichEdit* box = ValueBox(row))
        box->UpdateLanguageOptions();
}

void CTemplateUpdateDiag::ApplyParagraphFormat(int row)
{
    const uint16_t alignment = m_paraAlignment;
    const bool rightToLeft = m_paraRightToLeft;
    FillBox(row, [alignment, rightToLeft](orvia::ui::CWideRichEdit& box) {
        box.SetParagraphFormat(alignment, rightToLeft);
    });
}

} // namespace orvia::xmltemplates
