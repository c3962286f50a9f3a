// The canvas view's commands on the text of the 3D template under edit
// (the object menu's "&Insert Row" and "D&elete Row"), which it edits
// through the text edit page of the property bar: the view hands the page
// text and keys, and the page changes the template's text as if typed. And
// "Save As..." of a 3D object: the selected object written as a ".3do" file.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextLine.h"
#include "text/richtext/RichTextPara.h"
#include "views/ports/ImportFileChoice.h"
#include "views/ports/TextEditPropertyPage.h"

#include <QFileInfo>

namespace {

constexpr uint32_t kRowKeyMessage = 0x0100;
constexpr uintptr_t kRowKeyLeft = 0x25;
constexpr uintptr_t kRowKeyUp = 0x26;
constexpr uintptr_t kRowKeyRight = 0x27;
constexpr uintptr_t kRowKeyArrowDown = 0x28;
constexpr char16_t kRowEnd = 13;

// The row the caret stands in: at the very end of a text that ends in a
// paragraph end, the text's last row; else the row that holds the caret.
const CRichTextLine* CaretRowOf(const CRichTextPara& text)
{
    int32_t start = 0;
    int32_t caret = 0;
    text.GetSelection(&start, &caret);
    const int32_t count = text.GetCharCount();
    const CRichTextChar* last = text.GetChar(count - 1);
    if (caret == count && last && last->GetCode() == kRowEnd)
        return text.GetLine(text.GetLineCount() - 1);
    return text.GetLine(text.GetLineOfChar(caret));
}

} // namespace

orvia::views::ITextEditPropertyPage* CMfcglView::Data::TemplateTextPage(C3DTemplate** active)
{
    *active = owner.GetActiveTemplate();
    if (!*active || !(*active)->GetPara())
        return nullptr;
    return orvia::Service<orvia::views::ITextEditPropertyPage>();
}

void CMfcglViewCommands::SendTextToEditPage(CMfcglView& view, const QString& text)
{
    C3DTemplate* active = nullptr;
    orvia::views::ITextEditPropertyPage* page = view.m_state->TemplateTextPage(&active);
    if (!active)
        return;
    // The text goes in as the main window's insert/overwrite setting says.
    view.m_state->SyncOverwriteMode();
    view.ShowPropertyPage();
    if (page)
        page->ReplaceSelection(text);
}

void CMfcglViewCommands::ForwardKeyToEditPage(CMfcglView& view, uint32_t message, uintptr_t key, intptr_t data)
{
    C3DTemplate* active = nullptr;
    orvia::views::ITextEditPropertyPage* page = view.m_state->TemplateTextPage(&active);
    if (!active)
        return;
    if (key < kRowKeyLeft || key > kRowKeyArrowDown)
        view.ShowPropertyPage();
    if (page)
        page->ForwardKey(message, key, data);
}

// An empty row before the caret's row (the caret then stands on it).
void CMfcglView::OnTemplateInsertRow()
{
    C3DTemplate* active = nullptr;
    orvia::views::ITextEditPropertyPage* page = m_state->TemplateTextPage(&active);
    if (!page)
        return;
    CRichTextPara* text = active->GetPara();
    if (text->GetCharCount() > 0) {
        const CRichTextLine* row = CaretRowOf(*text);
        if (row && row->GetCharCount() > 0) {
            text->SetSelection(row->GetFirstCharIndex(), row->GetFirstCharIndex());
            page->LoadRichText(*active, orvia::views::ITextEditPropertyPage::kLoadWithSelection);
        }
    }
    const bool vertical = text->IsVertical();
    CMfcglViewCommands::SendTextToEditPage(*this, QString(QChar(kRowEnd)));
    // Back one character onto the new row.
    const uintptr_t back = vertical ? kRowKeyUp : page->IsRightToLeftEntry() ? kRowKeyRight : kRowKeyLeft;
    CMfcglViewCommands::ForwardKeyToEditPage(*this, kRowKeyMessage, back, 0);
    SetTemplateBarTarget();
}

// The caret's row goes, from its first character to its last.
void CMfcglView::OnTemplateDeleteRow()
{
    C3DTemplate* active = nullptr;
    orvia::views::ITextEditPropertyPage* page = m_state->TemplateTextPage(&active);
    if (!page || active->GetPara()->GetCharCount() == 0)
        return;
    CRichTextPara* text = active->GetPara();
    const CRichTextLine* row = CaretRowOf(*text);
    if (!row)
        return;
    if (row->GetCharCount() > 0) {
        text->SetSelection(row->GetFirstCharIndex(), row->GetFirstCharIndex() + row->GetCharCount());
        page->LoadRichText(*active, orvia::views::ITextEditPropertyPage::kLoadWithSelection);
    }
    CMfcglViewCommands::SendTextToEditPage(*this, QString());
    SetTemplateBarTarget();
}

// "Save As...": the selected 3D object as a ".3do" file the operator names
// (the node's name first); an existing file is replaced only on Yes.
void CMfcglViewCommands::OnSave3DObjectAs(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    CNode* node = view.m_state->document && scene ? view.m_state->document->GetSelectedNode(scene) : nullptr;
    auto* object = node ? dynamic_cast<C3DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    orvia::views::IAssetFileChooser* chooser = orvia::Service<orvia::views::IAssetFileChooser>();
    if (!object || !chooser)
        return;
    const QString path = chooser->ChooseObjectSaveFile(QString::fromStdString(node->GetName()), &view);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        const int32_t answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("Overwrite %1?").arg(path), orvia::MB_YESNO | orvia::MB_ICONQUESTION, orvia::IDNO));
        if (answer != orvia::IDYES)
            return;
    }
    QString error;
    if (!orvia::Save3DOFile(path, *object, &error)) {
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QStringLiteral("Could not create the file - %1").arg(error), orvia::MB_OK | orvia::MB_ICONEXCLAMATION,
            orvia::IDOK));
    }
}
