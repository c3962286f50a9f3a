// CTextEditPropPage: the text edit page and its field.

#include "ui/texttools/TextEditPropPage.h"

#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "templates3d/template/Template3D.h"
#include "text/richtext/RichTextPara.h"
#include "ui/texttools/PelmarInitRichEdit.h"
#include "ui/texttools/WideRichEdit.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The fill of the page's field from a template: the whole field, with its
// paragraph format.
constexpr uint32_t kTextPageFillOptions = CRichTextPara::kFillReplaceAll | CRichTextPara::kFillParagraphFormat;

} // namespace

namespace orvia::ui {

CTextEditPropPage::CTextEditPropPage(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Text"));
    auto* layout = new QVBoxLayout(this);
    m_field = CPelmarInitRichEdit::MakeField(this, kFieldId, true);
    layout->addWidget(m_field);
    connect(m_field, &QTextEdit::textChanged, this, [this] { OnFieldChanged(); });
}

CTextEditPropPage::~CTextEditPropPage() = default;

CTextEditPropPage* CTextEditPropPage::GetActive()
{
    return dynamic_cast<CTextEditPropPage*>(orvia::Service<orvia::views::ITextEditPropertyPage>());
}

void CTextEditPropPage::ResetPendingInput()
{
    // Qt hands the field whole characters: only an open composition is
    // pending, and only while the field holds the keyboard. It is dropped
    // there; the keyboard stays where it is (the page shows in the
    // properties window, and a selection on the canvas or the timeline must
    // not move the focus into it).
    if (m_field && m_field->hasFocus())
        QGuiApplication::inputMethod()->reset();
}

void CTextEditPropPage::DetachView(const CMfcglView& view)
{
    if (m_view == &view) {
        m_view = nullptr;
        m_template = nullptr;
    }
}

uint32_t CTextEditPropPage::ModifyEventMask(uint32_t clear)
{
    const uint32_t before = m_eventMask;
    m_eventMask &= ~clear;
    return before;
}

void CTextEditPropPage::SetEventMask(uint32_t mask)
{
    m_eventMask = mask;
}

void CTextEditPropPage::LoadTemplate(C3DTemplate& active, bool /*update*/)
{
    m_template = &active;
    m_loading = true;
    if (CRichTextPara* para = active.GetPara()) {
        active.LockPara();
        para->FillRichEdit(m_field, kTextPageFillOptions);
        active.UnlockPara();
    } else {
        m_field->SetWindowTextW(QString());
    }
    m_shownText = m_field->GetWindowTextW();
    m_loading = false;
}

void CTextEditPropPage::ReplaceSelection(const QString& text)
{
    ReplaceSel(text, true);
}

void CTextEditPropPage::ForwardKey(uint32_t message, uintptr_t key, intptr_t data)
{
    (void)data;
    constexpr uint32_t kPageKeyDown = 0x0100;
    struct KeyRow
    {
        uintptr_t virtualKey;
        int qtKey;
    };
    static constexpr KeyRow kPageKeys[] = {
        {0x08, Qt::Key_Backspace}, {0x25, Qt::Key_Left},  {0x26, Qt::Key_Up},     {0x27, Qt::Key_Right},
        {0x28, Qt::Key_Down},      {0x2E, Qt::Key_Delete}, {0x24, Qt::Key_Home},  {0x23, Qt::Key_End},
    };
    constexpr uintptr_t kPageInsertKey = 0x2D;
    if (message != kPageKeyDown || !m_field)
        return;
    if (key == kPageInsertKey) {
        m_field->setOverwriteMode(!m_field->overwriteMode());
        return;
    }
    for (const KeyRow& row : kPageKeys) {
        if (row.virtualKey != key)
            continue;
        QKeyEvent press(QEvent::KeyPress, row.qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(m_field, &press);
        int32_t start = 0;
        int32_t end = 0;
        m_field->GetSelection(&start, &end);
        if (m_template)
            m_template->SetSelectionRange(start, end);
        return;
    }
}

void CTextEditPropPage::LoadRichText(C3DTemplate& active, uint32_t flags)
{
    LoadTemplate(active, true);
    const CRichTextPara* para = active.GetPara();
    if (!(flags & kLoadWithSelection) || !para)
        return;
    int32_t start = 0;
    int32_t end = 0;
    para->GetSelection(&start, &end);
    m_loading = true;
    m_field->SetSelection(start, end);
    m_loading = false;
}

bool CTextEditPropPage::IsRightToLeftEntry() const
{
    return m_field && m_field->layoutDirection() == Qt::RightToLeft;
}

// ---- the field ----

orvia::HRESULT CTextEditPropPage::GetSel(int32_t* start, int32_t* end) const
{
    if (!m_field)
        return orvia::E_POINTER;
    m_field->GetSelection(start, end);
    return orvia::S_OK;
}

orvia::HRESULT CTextEditPropPage::SetSel(int32_t start, int32_t end)
{
    if (!m_field)
        return orvia::E_POINTER;
    m_field->SetSelection(start, end);
    if (m_template && !m_loading)
        m_template->SetSelectionRange(start, end);
    return orvia::S_OK;
}

QString CTextEditPropPage::GetSelText() const
{
    return m_field ? m_field->GetSelTextW() : QString();
}

orvia::HRESULT CTextEditPropPage::ReplaceSel(const QString& text, bool apply)
{
    if (!m_field)
        return orvia::E_POINTER;
    const bool before = m_apply;
    m_apply = apply;
    m_field->ReplaceSelection(text);
    m_apply = before;
    return orvia::S_OK;
}

bool CTextEditPropPage::FindFrom(const QString& text, uint32_t flags, int32_t from, int32_t limit)
{
    QTextDocument::FindFlags find;
    if (flags & kFindMatchCase)
        find |= QTextDocument::FindCaseSensitively;
    if (flags & kFindWholeWord)
        find |= QTextDocument::FindWholeWords;
    QTextCursor start(m_field->document());
    start.setPosition(std::clamp(from, 0, m_field->GetTextLength()));
    // The text is searched as it stands: no pattern characters.
    const QTextCursor hit = m_field->document()->find(text, start, find);
    if (hit.isNull() || (limit >= 0 && hit.selectionEnd() > limit))
        return false;
    SetSel(hit.selectionStart(), hit.selectionEnd());
    return true;
}

orvia::HRESULT CTextEditPropPage::FindText(const QString& text, uint32_t flags, bool offerWrap)
{
    if (!m_field)
        return orvia::E_POINTER;
    int32_t start = 0;
    int32_t end = 0;
    m_field->GetSelection(&start, &end);
    if (FindFrom(text, flags, end, -1))
        return orvia::S_OK;
    if (!offerWrap || start == 0)
        return orvia::E_FAIL;
    const int32_t answer = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
        QString::fromLatin1(kWrapQuestion), orvia::MB_YESNO | orvia::MB_ICONQUESTION, orvia::IDNO));
    if (answer != orvia::IDYES)
        return orvia::E_FAIL;
    return FindFrom(text, flags, 0, start) ? orvia::S_OK : orvia::E_FAIL;
}

void CTextEditPropPage::ResetField(bool paragraph)
{
    const uint32_t mask = ModifyEventMask(kEventChange | kEventSelChange);
    m_loading = true;
    m_field->SetWindowTextW(QString());
    if (paragraph)
        m_field->SetParagraphFormat(1, false);
    m_field->SetSelection(0, 0);
    m_shownText.clear();
    m_loading = false;
    SetEventMask(mask);
}

bool CTextEditPropPage::GetCharFormat(orvia::CharFormat2A* format, bool fullMask) const
{
    if (!format || !m_field)
        return false;
    *format = m_field->GetSelectionCharFormat();
    if (fullMask)
        format->dwMask = orvia::kCfmFontMask;
    return true;
}

// An edit of the field goes to the template as the characters it changed:
// the part between the common beginning and the common end of the text
// before and after.
void CTextEditPropPage::OnFieldChanged()
{
    if (m_loading)
        return;
    const QString now = m_field->GetWindowTextW();
    const QString before = m_shownText;
    if (now == before)
        return;
    if (!(m_eventMask & kEventChange) || !m_apply || !m_template)
        return;
    m_shownText = now;
    const qsizetype shorter = std::min(now.size(), before.size());
    qsizetype prefix = 0;
    while (prefix < shorter && now.at(prefix) == before.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && now.at(now.size() - 1 - suffix) == before.at(before.size() - 1 - suffix))
        ++suffix;
    const auto first = static_cast<int32_t>(prefix);
    const auto end = static_cast<int32_t>(before.size() - suffix);
    m_template->ReplaceTextRange(first, end, now.mid(prefix, now.size() - prefix - suffix));
}

} // namespace orvia::ui
