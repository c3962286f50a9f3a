#include "ui/spelling/Spell32Checker.h"

#include "ui/spelling/SpellWordDialog.h"
#include "ui/spelling/SpellingLibrary.h"
#include "ui/spelling/UserDictionaryFile.h"

#include "document/undo/UndoEditText.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

#include <QChar>

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr char32_t kSpellRowEnd = 0;

bool IsSpellWordChar(char32_t code)
{
    return code == U'\'' || code == U'\u2019' || QChar::isLetter(code);
}

bool IsSpellSeparator(char32_t code)
{
    switch (code) {
    case kSpellRowEnd:
    case U' ':
    case U'.':
    case U'?':
    case U'!':
    case U'"':
    case U'-':
    case U',': return true;
    default: return false;
    }
}

// The row's elements by column (deleted ones included, as the caret counts).
std::vector<CMyElementObj*> SpellRowFlow(CWindow2D& window, uint16_t row)
{
    std::vector<CMyElementObj*> flow;
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    if (const CMyElementRow* r = data.GetRow(row))
        r->ElementsOnRow(flow, data.ElementList(), true);
    return flow;
}

// The free text's rows in the order the element list first reaches them.
std::vector<uint16_t> SpellRowsInListOrder(CWindow2D& window)
{
    std::vector<uint16_t> rows;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->Kind() == orvia::engine2d::kElementRowBased || element->Line() <= 0)
            continue;
        const auto row = static_cast<uint16_t>(element->Line());
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    return rows;
}

// The window's templates in list order.
std::vector<CLegacyRowBased*> SpellRegionsOf(CWindow2D& window)
{
    std::vector<CLegacyRowBased*> regions;
    for (const auto& element : window.LegacyWindow().DisplayData().ElementList().Elements()) {
        if (element->Kind() != orvia::engine2d::kElementRowBased || element->IsDeleted())
            continue;
        if (CLegacyRowBased* region = static_cast<CLegacy2DElement*>(element.get())->RowBased())
            regions.push_back(region);
    }
    return regions;
}

// The character of a template row's entry, null for a hidden one.
const CMyCharObj* SpellEntryChar(const CLegacyRow& row, int32_t column)
{
    const CLegacyRowEntry& entry = row.GetEntry(column);
    return entry.IsHidden() ? nullptr : entry.GetCharacter();
}

} // namespace

CSpell32Checker::CSpell32Checker(CMfcglView& view, CSpellingLibrary& library, SpellPrompt prompt)
    : m_view(view)
    , m_library(library)
    , m_prompt(std::move(prompt))
{
    if (!m_prompt)
        m_prompt = [this](const SpellQuestion& question) { return CSpellWordDialog::Ask(question, &m_view); };
}

CSpell32Checker::~CSpell32Checker() = default;

void CSpell32Checker::Run()
{
    m_language = m_library.DefaultLanguage();
    if (CSceneGraph* scene = m_view.GetCurrentScene()) {
        for (CPrimitive* primitive = scene->GetNextTextWindow(nullptr, false); primitive && !m_cancelled;
             primitive = scene->GetNextTextWindow(primitive, false)) {
            if (auto* window = dynamic_cast<CWindow2D*>(primitive))
                CheckWindow(*window);
        }
    }
    if (!m_misspellingFound)
        orvia::ServiceOrDefault<PromptService>().Prompt(
            PromptRequest::FromType(QStringLiteral("The spelling check is complete."), MB_OK | MB_ICONINFORMATION));
}

void CSpell32Checker::CheckWindow(CWindow2D& window)
{
    CPelmar2dCGDLObject& editing = window.LegacyWindow().DLObject();
    // The words are the free text's: a template being edited is left.
    if (editing.InTemplate())
        editing.InTemplate(false);
    const bool misspeltBefore = m_misspellingFound;
    m_window = &window;
    m_replacedInWindow = 0;
    editing.CreateUndoModel();
    for (CLegacyRowBased* region : SpellRegionsOf(window)) {
        if (m_cancelled)
            break;
        CheckRegionRows(*region);
    }
    for (const uint16_t row : SpellRowsInListOrder(window)) {
        if (m_cancelled)
            break;
        CheckRow(window, row);
    }
    if (m_replacedInWindow > 0 && editing.BuildUndoEntry(CUndoEditText::kEditSpellCheck)) {
        m_view.RecordTextUndo(&window, CUndoEditText::kEditSpellCheck);
    } else {
        editing.DestroyUndoModel();
        // A word shown to the operator and left as it was: nothing stays selected.
        if (m_misspellingFound != misspeltBefore)
            editing.ClearSelection();
    }
    m_window = nullptr;
    m_view.RepaintCanvas();
}

void CSpell32Checker::CheckRegionRows(CLegacyRowBased& region)
{
    m_region = &region;
    for (int32_t index = 0; index < region.RowCount() && !m_cancelled; ++index) {
        m_row = static_cast<uint16_t>(index);
        m_newWord = true;
        for (int32_t column = 0; !m_cancelled; ++column) {
            // A replacement may have wrapped the template's rows anew.
            const CLegacyRow* row = region.GetRow(index);
            if (!row || column >= row->EntryCount())
                break;
            if (const CMyCharObj* character = SpellEntryChar(*row, column))
                AddChar(character->Code(), column);
            if (m_rowEdited) {
                column += m_skip;
                m_skip = 0;
                m_rowEdited = false;
            }
        }
        const CLegacyRow* row = region.GetRow(index);
        AddChar(kSpellRowEnd, row ? row->EntryCount() : 0);
        m_skip = 0;
        m_rowEdited = false;
    }
    m_region = nullptr;
}

void CSpell32Checker::CheckRow(CWindow2D& window, uint16_t row)
{
    m_row = row;
    m_newWord = true;
    std::vector<CMyElementObj*> flow = SpellRowFlow(window, row);
    for (int32_t column = 0; column < static_cast<int32_t>(flow.size()) && !m_cancelled; ++column) {
        const CMyElementObj* element = flow[static_cast<size_t>(column)];
        if (element->IsDeleted() || element->IsHidden() || (element->Flags() & CMyElementObj::kFlagUnderline))
            continue;
        // An embedded object is no letter: it drops the word it meets.
        const char32_t code = element->Kind() == orvia::engine2d::kElementCharacter
                                  ? static_cast<const CMyCharObj*>(element)->Code()
                                  : U'\uFFFC';
        AddChar(code, column);
        if (m_rowEdited) {
            column += m_skip;
            m_skip = 0;
            m_rowEdited = false;
            flow = SpellRowFlow(window, row);
        }
    }
    AddChar(kSpellRowEnd, static_cast<int32_t>(flow.size()));
    m_skip = 0;
    m_rowEdited = false;
}

void CSpell32Checker::AddChar(char32_t code, int32_t column)
{
    if (m_newWord) {
        m_word.clear();
        m_newWord = false;
        m_firstColumn = column;
        m_lastColumn = column;
    }
    if (IsSpellWordChar(code)) {
        // A longer word is checked on what was kept of it.
        const QString unit = QString::fromUcs4(&code, 1);
        if (m_word.size() + unit.size() <= kLongestUserWord) {
            m_word += unit;
            m_lastColumn = column;
        }
        return;
    }
    if (IsSpellSeparator(code))
        CheckWord();
    m_newWord = true;
}

void CSpell32Checker::CheckWord()
{
    if (m_newWord || m_word.isEmpty() || m_cancelled)
        return;
    ++m_checked;
    m_newWord = true;
    if (m_library.IsCorrect(m_language, m_word)) {
        ++m_correct;
        return;
    }
    if (m_ignoreAll.contains(m_word)) {
        ++m_ignored;
        return;
    }
    m_misspellingFound = true;
    SelectWord();
    const auto changeAll = m_changeAll.constFind(m_word);
    if (changeAll != m_changeAll.constEnd()) {
        ReplaceWord(changeAll.value());
        return;
    }
    SpellQuestion question;
    question.word = m_word;
    question.suggestions = m_library.Suggestions(m_language, m_word);
    question.canAdd = !m_library.CustomDictionaryFor(m_language).isEmpty();
    Answer(m_prompt(question));
}

void CSpell32Checker::Answer(const SpellAnswer& answer)
{
    const uint8_t flags = answer.flags;
    if (flags & kSpellAnswerCancel) {
        m_cancelled = true;
    } else if (flags & (kSpellAnswerReplace | kSpellAnswerReplaceAll)) {
        if (answer.replacement.isEmpty())
            return;
        if (flags & kSpellAnswerReplaceAll)
            m_changeAll.insert(m_word, answer.replacement);
        ReplaceWord(answer.replacement);
    } else if (flags & (kSpellAnswerNoAction | kSpellAnswerIgnoreAll)) {
        if (flags & kSpellAnswerIgnoreAll) {
            m_ignoreAll.insert(m_word);
            ++m_ignored;
        }
    } else if (flags & kSpellAnswerAdded) {
        if (m_library.AddWord(m_language, m_word))
            ++m_added;
    } else if (flags & kSpellAnswerIgnored) {
        ++m_ignored;
    }
}

// The word becomes the window's selection, so that the operator sees it.
void CSpell32Checker::SelectWord()
{
    if (!m_window)
        return;
    if (m_region) {
        m_region->SelectEntries(m_row, m_firstColumn, m_lastColumn + 1);
        m_view.RepaintCanvas();
        return;
    }
    orvia::engine2d::CaretState& caret = m_window->LegacyWindow().DLObject().Caret();
    caret.row = m_row;
    caret.anchorRow = m_row;
    caret.anchorColumn = m_firstColumn;
    caret.column = m_lastColumn + 1;
    caret.hasAnchor = true;
    m_view.RepaintCanvas();
}

// The word's characters give way to the text, in the font and effects of
// the word's first character; the row walk goes on after it.
void CSpell32Checker::ReplaceWord(const QString& text)
{
    if (!m_window)
        return;
    if (m_region) {
        ReplaceRegionWord(text);
        return;
    }
    CPelmar2dCGDLObject& editing = m_window->LegacyWindow().DLObject();
    const std::vector<CMyElementObj*> flow = SpellRowFlow(*m_window, m_row);
    if (m_firstColumn < 0 || m_firstColumn >= static_cast<int32_t>(flow.size()))
        return;
    const LOGFONTA keptFont = editing.CurrentFont();
    const EFFPAR keptEffects = editing.CurrentEffects();
    LOGFONTA font = keptFont;
    EFFPAR effects = keptEffects;
    if (editing.DisplayData().GetFontEffect(flow[static_cast<size_t>(m_firstColumn)], &font, &effects)) {
        editing.SetFont(font);
        editing.SetEff(effects);
    }
    SelectWord();
    editing.AddWideText(text);
    editing.SetFont(keptFont);
    editing.SetEff(keptEffects);
    NoteReplaced(static_cast<int32_t>(text.toUcs4().size()));
}

// In a template the new characters take the template's text font.
void CSpell32Checker::ReplaceRegionWord(const QString& text)
{
    if (!m_region->SelectEntries(m_row, m_firstColumn, m_lastColumn + 1))
        return;
    const QList<uint> codes = text.toUcs4();
    for (const uint code : codes)
        m_region->HandleChar(code);
    NoteReplaced(static_cast<int32_t>(codes.size()));
}

void CSpell32Checker::NoteReplaced(int32_t inserted)
{
    m_skip = inserted - (m_lastColumn - m_firstColumn + 1);
    m_rowEdited = true;
    ++m_replaced;
    ++m_replacedInWindow;
    m_window->MarkContentChanged();
    m_view.RepaintCanvas();
}

} // namespace orvia::ui
