#pragma once

// CSpellingLibrary: the spelling engine of the spell checks (Hunspell): one
// main dictionary for each language that has one in the dictionary folders
// ("<locale>.aff" and "<locale>.dic", "de_DE" or "en_US"), loaded the first
// time the language is asked for, and the user's dictionaries.
//
// User dictionaries: the one the "Spelling" preference page chooses
// ("SPELLPATH", ui::ISpellingDictionary) holds words for every language;
// beside it, a file "<name>.<locale>.u" (for "custom.u": "custom.de_DE.u")
// holds the words of that language alone. A word is added to the
// language's own file when it exists, else to the common one; without a
// common one no word can be added.
//
// Words and suggestions stay UTF-16 on our side; a word that the
// dictionary's own encoding cannot hold is not in that dictionary.
//
// User-interface thread only.

#include "ui/ports/SpellingDictionary.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace orvia::ui {

struct SpellingLanguage
{
    // The language identifier (the low 16 bits of a keyboard layout).
    uint16_t id = 0;
    // What the language list shows ("English United States").
    QString name;
    // The dictionaries' locale name ("en_US").
    QString locale;
};

class CSpellingLibrary final : public ISpellingDictionary
{
public:
    // The languages as the user's keyboard layouts list them; only those
    // with a main dictionary in one of the folders are offered.
    CSpellingLibrary(QStringList dictionaryFolders, std::vector<SpellingLanguage> languages);
    ~CSpellingLibrary() override;
    CSpellingLibrary(const CSpellingLibrary&) = delete;
    CSpellingLibrary& operator=(const CSpellingLibrary&) = delete;

    // The languages that have a main dictionary, in the order given.
    const std::vector<SpellingLanguage>& Languages() const { return m_languages; }
    bool HasLanguage(uint16_t language) const;
    // The language of a check that has none of its own: the first offered
    // (0 without any).
    uint16_t DefaultLanguage() const;

    // A word of the language's dictionary or of the user's; a language
    // without a dictionary knows only the user's words.
    bool IsCorrect(uint16_t language, const QString& word);
    // The dictionary's suggestions, best first.
    QStringList Suggestions(uint16_t language, const QString& word);

    // The user dictionary that takes the language's new words (empty: none).
    QString CustomDictionaryFor(uint16_t language) const;
    // Adds the word to that dictionary; false without one or when its file
    // cannot be written.
    bool AddWord(uint16_t language, const QString& word);

    // ---- ISpellingDictionary ----
    QString UserDictionary() const override { return m_userDictionary; }
    void SetUserDictionary(const QString& path) override;

private:
    struct Dictionary;

    const SpellingLanguage* LanguageOf(uint16_t language) const;
    Dictionary* DictionaryOf(uint16_t language);
    QString LanguageFileOf(uint16_t language) const;
    const QSet<QString>& LanguageWords(uint16_t language);

    QStringList m_folders;
    std::vector<SpellingLanguage> m_languages;
    std::map<uint16_t, std::unique_ptr<Dictionary>> m_dictionaries;
    QString m_userDictionary;
    QSet<QString> m_userWords;
    std::map<uint16_t, QSet<QString>> m_languageWords;
};

} // namespace orvia::ui
