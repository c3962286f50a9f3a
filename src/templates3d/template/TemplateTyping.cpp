// C3DTemplate: the keys typed into the template under edit, each one an
// entry of the text that is laid out at once and kept in the canvas
// document's history (its undo and redo put the kept text back).

#include "templates3d/template/Template3D.h"

#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "templates3d/ports/TemplateTextHistory.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

// The characters a numeric template takes besides the digits.
constexpr char16_t kNumericSigns[] = {u' ', u'$', u'+', u',', u'-', u'.'};

bool IsTypedControl(char16_t key)
{
    return key < 0x20 || (key >= 0x7F && key < 0xA0);
}

// How many units the character before `position` takes (a surrogate pair two).
int32_t UnitsBefore(const QString& text, int32_t position)
{
    if (position >= 2 && text[position - 1].isLowSurrogate() && text[position - 2].isHighSurrogate())
        return 2;
    return 1;
}

// How many units the character at `position` takes.
int32_t UnitsAt(const QString& text, int32_t position)
{
    if (position + 1 < text.size() && text[position].isHighSurrogate() && text[position + 1].isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

bool C3DTemplate::TypeKey(char16_t key)
{
    int32_t from = 0;
    int32_t to = 0;
    QString text;
    // The soft line breaks the word wrap put in: a key passes over them to
    // the character beyond (the wrap puts them back where they belong).
    std::vector<bool> softBreak;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return false;
        m_pPara->GetSelection(&from, &to);
        text = m_pPara->GetText();
        for (int32_t i = 0; i < m_pPara->GetCharCount(); ++i) {
            const CRichTextChar* c = m_pPara->GetChar(i);
            softBreak.push_back(c->GetCode() == CRichTextChar::kSoftLineBreak && !c->IsEmbeddedObject());
        }
    }
    const auto count = static_cast<int32_t>(std::min(static_cast<size_t>(text.size()), softBreak.size()));
    if (IsAutoErasePending() && TestFlag(kAutoErase)) {
        // The first key after the template was selected for typing: what it
        // types is the whole text.
        QString typed;
        if (key == kKeyEnter)
            typed = QChar(CRichTextChar::kParagraphEnd);
        else if (key != kKeyBackspace && key != kKeyDelete) {
            if (IsTypedControl(key) || !IsAllowedCharacter(key))
                return false;
            typed = QChar(key);
        }
        m_text->autoErasePending = false;
        m_vOffset = m_vDefaultOffset;
        return CommitTextEntry({0, count, typed}) == orvia::S_OK;
    }
    // The whole text is marked by an end one past the characters.
    to = std::clamp(to, 0, count);
    from = std::clamp(from, 0, to);
    TextEntry entry{from, to, {}};
    switch (key) {
    case kKeyBackspace:
        if (from == to) {
            int32_t at = from;
            while (at > 0 && softBreak[static_cast<size_t>(at - 1)])
                --at;
            if (at == 0)
                return false;
            entry.from = at - UnitsBefore(text, at);
        }
        break;
    case kKeyDelete:
        if (from == to) {
            int32_t at = to;
            while (at < count && softBreak[static_cast<size_t>(at)])
                ++at;
            if (at >= count)
                return false;
            entry.to = at + UnitsAt(text, at);
        }
        break;
    case kKeyEnter:
        entry.text = QChar(CRichTextChar::kParagraphEnd);
        break;
    default:
        if (IsTypedControl(key) || !IsAllowedCharacter(key))
            return false;
        entry.text = QChar(key);
        break;
    }
    return CommitTextEntry(entry) == orvia::S_OK;
}

C3DTemplate::HRESULT C3DTemplate::CommitTextEntry(const TextEntry& entry)
{
    m_nWrapFromLine = 0;
    if (const CSceneGraph* scene = GetSceneGraph(); scene && scene->IsRunning())
        return orvia::E_ABORT;
    QString typed = entry.text;
    if (TestFlag(kAllCaps)) {
        // One unit for one, so that the caret lands after the entry.
        for (QChar& unit : typed)
            unit = unit.toUpper();
    }
    std::unique_ptr<CRichTextPara> fresh;
    orvia::TemplateTextSnapshot before;
    // The text before the entry is kept only for a history that records it.
    orvia::ITemplateTextUndo* history = orvia::Service<orvia::ITemplateTextUndo>();
    const bool recorded = history && history->CanRecord();
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return orvia::E_FAIL;
        if (entry.from < 0 || entry.from > entry.to || entry.to > m_pPara->GetCharCount())
            return orvia::E_INVALIDARG;
        if (recorded)
            before = TakeTextSnapshot();
        // The copy is edited and laid out anew below: it needs no layout of its own.
        fresh = std::make_unique<CRichTextPara>(*m_pPara, CRichTextPara::CopyLayout::None);
    }
    // Typed characters take the look of the character before them (of the
    // first one at the start, the current format in an empty text).
    const orvia::CharFormat2A format = fresh->GetCharCount() == 0 ? fresh->GetCurrentCharFormat()
                                                                   : fresh->GetCharFormat(std::max(0, entry.from - 1));
    fresh->DeleteChars(entry.from, entry.to - entry.from);
    if (!typed.isEmpty())
        fresh->InsertText(entry.from, typed, format);
    const int32_t caret = std::min(entry.from + static_cast<int32_t>(typed.size()), fresh->GetCharCount());
    fresh->SetSelection(caret, caret);
    m_text->editedLine = GetEditedLine(entry);
    m_text->editedLineCount = m_pPara ? m_pPara->GetLineCount() : 0;
    RelayoutNow(std::move(fresh));
    SetSelection(caret, caret);
    UpdateTextManager();
    if (recorded)
        history->RecordTextEdit(*this, std::move(before), TakeTextSnapshot());
    return orvia::S_OK;
}

int32_t C3DTemplate::GetEditedLine(const TextEntry& entry) const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    // A wrap may move the edit's words to other lines.
    if (m_bWordWrap || !m_pPara || !m_pPara->IsLaidOut() || m_pPara->GetLineCount() == 0)
        return -1;
    for (const QChar unit : entry.text) {
        if (unit.unicode() == CRichTextChar::kParagraphEnd || unit.unicode() == CRichTextChar::kSoftLineBreak
            || unit == QLatin1Char('\n'))
            return -1;
    }
    for (int32_t i = entry.from; i < entry.to; ++i) {
        const CRichTextChar* c = m_pPara->GetChar(i);
        if (!c || c->IsLineBreak())
            return -1;
    }
    const int32_t line = m_pPara->GetLineOfChar(entry.from);
    const int32_t last = m_pPara->GetLineOfChar(std::max(entry.from, entry.to - 1));
    return line >= 0 && line == last ? line : -1;
}

void C3DTemplate::SetSelected(bool value)
{
    const bool was = m_text->selectedForTyping;
    CPrimitive::SetSelected(value);
    m_text->selectedForTyping = value;
    // Selected anew: the first key erases. No longer typed into: the
    // selection set empties unless it is kept (the canvas view keeps it
    // while a press on the template's frame or tab selects the template
    // again).
    if (!value) {
        m_text->autoErasePending = false;
        ClearSelection();
    } else if (!was) {
        m_text->autoErasePending = true;
    }
}

bool C3DTemplate::IsAutoErasePending() const
{
    return m_text->autoErasePending;
}

bool C3DTemplate::IsAllowedCharacter(char16_t character) const
{
    if (!TestFlag(kNumeric))
        return true;
    if (character >= u'0' && character <= u'9')
        return true;
    if (std::find(std::begin(kNumericSigns), std::end(kNumericSigns), character) != std::end(kNumericSigns))
        return true;
    const QString currency = QLocale::system().currencySymbol();
    return !currency.isEmpty() && currency[0] == QChar(character);
}

orvia::TemplateTextSnapshot C3DTemplate::TakeTextSnapshot() const
{
    std::lock_guard<std::recursive_mutex> guard(m_csPara);
    orvia::TemplateTextSnapshot snapshot;
    auto copy = m_pPara ? std::make_shared<CRichTextPara>(*m_pPara) : std::make_shared<CRichTextPara>();
    // The snapshot outlives the glyph nodes of this moment.
    UnlinkGlyphNodes(*copy);
    copy->GetSelection(&snapshot.from, &snapshot.to);
    const int32_t count = copy->GetCharCount();
    snapshot.to = std::clamp(snapshot.to, 0, count);
    snapshot.from = std::clamp(snapshot.from, 0, snapshot.to);
    snapshot.text = std::move(copy);
    return snapshot;
}

void C3DTemplate::RestoreTextSnapshot(const orvia::TemplateTextSnapshot& snapshot)
{
    if (!snapshot.text)
        return;
    RelayoutNow(std::make_unique<CRichTextPara>(*snapshot.text));
    SetSelection(snapshot.from, snapshot.to);
    UpdateTextManager();
}
