#pragma once

// CSpellWordDialog: the interactive step of the text windows' spell check:
// "Spelling" with the word not in the dictionary, a "Change To:" field that
// starts with the best suggestion, the suggestions (a click takes one into
// the field) and the answers Ignore, Ignore All, Change, Change All, Add
// and Cancel (closing the dialog cancels too). Change and Change All are
// disabled while the field is empty, Add without a user dictionary.

#include "ui/spelling/SpellAnswer.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvia::ui {

class CSpellWordDialog : public QDialog
{
public:
    CSpellWordDialog(const SpellQuestion& question, QWidget* parent = nullptr);

    SpellAnswer Answer() const { return m_answer; }
    // Runs the dialog modally and gives its answer.
    static SpellAnswer Ask(const SpellQuestion& question, QWidget* parent);

    QLineEdit* ChangeTo() const { return m_changeTo; }
    QListWidget* Suggestions() const { return m_suggestions; }
    // "Ignore", "Ignore All", "Change", "Change All", "Add", "Cancel".
    QPushButton* Button(const QString& text) const;

private:
    void Finish(uint8_t flags);
    void UpdateButtons();

    SpellAnswer m_answer;
    QLineEdit* m_changeTo = nullptr;
    QListWidget* m_suggestions = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_changeAll = nullptr;
};

} // namespace orvia::ui
