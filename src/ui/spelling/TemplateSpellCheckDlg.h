#pragma once

// CTemplateSpellCheckDlg: the modeless "Spelling" dialog that checks the
// text of the 3D template under edit in the canvas view. Each run of
// characters is checked in the language of the keyboard layout it was
// typed with (the template's own layout for characters without one); the
// text shows with the misspelt word in red, its suggestions below, and the
// answers Ignore Once, Ignore All, Add To Dictionary, Change, Change All
// and the dictionary language of the word. Changes go into the template as
// typed edits (one step of the document's history each).
//
// A check that reaches the end marks the template spell-checked, hides the
// dialog and says "The Spelling Check is Complete"; the same command again
// on the unchanged template says so at once. Deactivating the dialog for
// another window pauses the check (Ignore Once then reads "Resume", which
// starts again from the template's current text).
//
// One dialog for the canvas; the words stay UTF-16 throughout.
// User-interface thread only.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class C3DTemplate;
class CMfcglView;
class QComboBox;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace orvia::ui {

class CSpellingLibrary;

class CTemplateSpellCheckDlg : public QDialog
{
public:
    enum State : int32_t {
        kChecking = 0,
        kPaused = 1,
        kFinished = 2,
        kReset = 3,
        kCanAdd = 4,
        kCannotAdd = 5,
        kHasSuggestions = 6,
        kNoSuggestions = 7,
    };

    CTemplateSpellCheckDlg(CSpellingLibrary& library, QWidget* parent = nullptr);

    // The Spell Check command on the view: checks the view's template
    // under edit, the dialog shown unless the template was checked already.
    void SpellCheck(CMfcglView& view);

    // What the dialog shows (its controls, for the operator's answers).
    QTextEdit* Text() const { return m_text; }
    QListWidget* Suggestions() const { return m_suggestions; }
    QComboBox* Language() const { return m_language; }
    QPushButton* IgnoreOnce() const { return m_ignoreOnce; }
    QPushButton* IgnoreAll() const { return m_ignoreAll; }
    QPushButton* AddToDictionary() const { return m_add; }
    QPushButton* Change() const { return m_change; }
    QPushButton* ChangeAll() const { return m_changeAll; }
    QPushButton* CloseButton() const { return m_close; }
    bool IsRunning() const { return m_running; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct RememberedWord
    {
        QString word;
        bool replaces = false;
        QString replacement;
    };
    struct SpellError
    {
        int32_t start = 0;
        int32_t end = 0;
        QString word;
        uint16_t language = 0;
    };

    void Start();
    void LoadText();
    void CheckRange(int32_t start, int32_t end);
    void Restart(bool forgetWords);
    void ShowNextError();
    void Highlight(const SpellError* error);
    void FillSuggestions(const SpellError& error);
    void SelectLanguage(uint16_t language);
    void SetState(State state);
    void Finish();
    void CloseCheck();
    void ClearText();
    bool TemplateStillActive() const;
    const SpellError* Current() const;
    void RememberWord(const QString& word, const QString* replacement);
    const RememberedWord* Remembered(const QString& word) const;

    void OnIgnoreOnce();
    void OnIgnoreAll();
    void OnChange();
    void OnChangeAll();
    void OnAddToDictionary();
    void OnLanguageChanged();
    void ChangeWord(const QString* replacement);
    void OnTextChanged();

    CSpellingLibrary& m_library;
    QPointer<CMfcglView> m_view;
    C3DTemplate* m_template = nullptr; // not owned; checked against the view's
    bool m_running = false;

    QString m_checkedText;
    std::vector<uint16_t> m_charLanguages;
    std::vector<SpellError> m_errors;
    int32_t m_current = 1; // 1-based into m_errors
    int32_t m_rangeStart = 0;
    int32_t m_rangeEnd = 0;
    // Ignore All (no replacement) and Change All words, first entry kept.
    std::vector<RememberedWord> m_remembered;

    QTextEdit* m_text = nullptr;
    QListWidget* m_suggestions = nullptr;
    QComboBox* m_language = nullptr;
    QPushButton* m_ignoreOnce = nullptr;
    QPushButton* m_ignoreAll = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_changeAll = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace orvia::ui
