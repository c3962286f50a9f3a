#pragma once

// CSpell32Checker: the spell check of the 2D text windows of the canvas
// view's current scene (the Spell Check command, F7, when no 3D template is
// under edit). Made for one command, run once: every text window (clocks
// and timers included) in node order has its text read row by row (the
// rows of its templates, then the free text's rows) into words; each word
// goes to the spelling library in the check's language, and a misspelt one
// is selected in its window and put to the operator (the word dialog
// unless another prompt is given). A replaced word keeps the font and
// effects of its first character (in a template, the template's font);
// the changes of a window are one step of the document's history.
//
// Words: letters and the apostrophe; a space, full stop, question or
// exclamation mark, double quote, hyphen, comma or the end of the row ends
// a word, which is then checked; any other character (a digit, a symbol)
// drops the word unchecked. Underlined characters are not read. Words are
// UTF-16 throughout.
//
// When no word was misspelt the run ends with "The spelling check is
// complete.". User-interface thread only.

#include "ui/spelling/SpellAnswer.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

class CLegacyRowBased;
class CMfcglView;
class CMyElementObj;
class CWindow2D;

namespace orvia::ui {

class CSpellingLibrary;

class CSpell32Checker
{
public:
    CSpell32Checker(CMfcglView& view, CSpellingLibrary& library, SpellPrompt prompt = {});
    ~CSpell32Checker();
    CSpell32Checker(const CSpell32Checker&) = delete;
    CSpell32Checker& operator=(const CSpell32Checker&) = delete;

    // Checks every window; returns when all are done or the operator
    // cancelled.
    void Run();

    uint32_t WordsChecked() const { return m_checked; }
    uint32_t WordsCorrect() const { return m_correct; }
    uint32_t WordsIgnored() const { return m_ignored; }
    uint32_t WordsAdded() const { return m_added; }
    uint32_t WordsReplaced() const { return m_replaced; }
    bool Cancelled() const { return m_cancelled; }

private:
    void CheckWindow(CWindow2D& window);
    // A template's rows (region mode), then the free text's rows.
    void CheckRegionRows(CLegacyRowBased& region);
    void CheckRow(CWindow2D& window, uint16_t row);
    // One character of the row (0: the row ended) at its column.
    void AddChar(char32_t code, int32_t column);
    void CheckWord();
    void Answer(const SpellAnswer& answer);
    void SelectWord();
    void ReplaceWord(const QString& text);
    void ReplaceRegionWord(const QString& text);
    void NoteReplaced(int32_t inserted);

    CMfcglView& m_view;
    CSpellingLibrary& m_library;
    SpellPrompt m_prompt;
    uint16_t m_language = 0;

    // The word being read: its text and its columns in the row.
    QString m_word;
    bool m_newWord = true;
    int32_t m_firstColumn = 0;
    int32_t m_lastColumn = 0;
    // Columns to step over after a replacement (new length less old).
    int32_t m_skip = 0;
    bool m_rowEdited = false;
    CWindow2D* m_window = nullptr;
    // Region mode: the word is in a row (index) of this template.
    CLegacyRowBased* m_region = nullptr;
    uint16_t m_row = 0;

    uint32_t m_checked = 0;
    uint32_t m_correct = 0;
    uint32_t m_ignored = 0;
    uint32_t m_added = 0;
    uint32_t m_replaced = 0;
    uint32_t m_replacedInWindow = 0;
    bool m_misspellingFound = false;
    bool m_cancelled = false;
    // Ignore All and Change All for the rest of the run.
    QSet<QString> m_ignoreAll;
    QHash<QString, QString> m_changeAll;
};

} // namespace orvia::ui
