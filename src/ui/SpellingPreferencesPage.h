#pragma once

// CSpellingPreferencesPage: the "Spelling" page of the preferences dialog:
// the user dictionary of the spell check ("SPELLPATH"). "Change Dictionary"
// asks for a "*.u" file through the dictionary chooser (a file dialog unless
// replaced) and shows the choice; saving stores the edit's text. The stored
// dictionary, a chosen one and a saved one are each put in use at once by
// the spell check (ui::ISpellingDictionary); with none stored the page
// shows the one in use. The text is held to 255 characters, all a load takes
// back. User-interface thread only.

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace orvia {

class CPreferences;

class CSpellingPreferencesPage : public QWidget
{
public:
    // Answers the chosen file, or an empty text when the choice was cancelled.
    using DictionaryChooser = std::function<QString(const QString& current)>;

    explicit CSpellingPreferencesPage(const CPreferences& preferences, QWidget* parent = nullptr);

    void Save(CPreferences& preferences) const;
    void ChangeDictionary();
    void SetDictionaryChooser(DictionaryChooser chooser) { m_chooser = std::move(chooser); }

    QLineEdit* Dictionary() const { return m_dictionary; }
    QPushButton* ChangeButton() const { return m_change; }

private:
    QString ChooseWithDialog(const QString& current);

    QLineEdit* m_dictionary = nullptr;
    QPushButton* m_change = nullptr;
    DictionaryChooser m_chooser;
};

} // namespace orvia
