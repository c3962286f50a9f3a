#include "ui/spelling/SpellingLibrary.h"

#include "ui/spelling/UserDictionaryFile.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string>

namespace orvia::ui {

namespace {

struct SpellingFiles
{
    QString aff;
    QString dic;
};

// The main dictionary of a locale in the first folder that has both files.
SpellingFiles FindSpellingFiles(const QStringList& folders, const QString& locale)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const SpellingFiles files{dir.filePath(locale + QStringLiteral(".aff")),
                                  dir.filePath(locale + QStringLiteral(".dic"))};
        if (QFileInfo::exists(files.aff) && QFileInfo::exists(files.dic))
            return files;
    }
    return {};
}

} // namespace

// A loaded main dictionary and the text encoding its files use.
struct CSpellingLibrary::Dictionary
{
    explicit Dictionary(const SpellingFiles& files)
        : engine(QFile::encodeName(files.aff).constData(), QFile::encodeName(files.dic).constData())
    {
        const QString name = QString::fromStdString(engine.get_dict_encoding()).toUpper();
        latin1 = name == QStringLiteral("ISO8859-1") || name == QStringLiteral("ISO-8859-1");
    }

    // The word in the dictionary's encoding; false when it cannot be held
    // there (it is then no word of this dictionary).
    bool Encode(const QString& word, std::string& out) const
    {
        if (!latin1) {
            out = word.toStdString();
            return true;
        }
        for (const QChar c : word) {
            if (c.unicode() > 0xFF)
                return false;
        }
        out = word.toLatin1().toStdString();
        return true;
    }

    QString Decode(const std::string& text) const
    {
        return latin1 ? QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
                      : QString::fromStdString(text);
    }

    Hunspell engine;
    bool latin1 = false;
};

CSpellingLibrary::CSpellingLibrary(QStringList dictionaryFolders, std::vector<SpellingLanguage> languages)
    : m_folders(std::move(dictionaryFolders))
{
    for (SpellingLanguage& language : languages) {
        if (LanguageOf(language.id) || FindSpellingFiles(m_folders, language.locale).aff.isEmpty())
            continue;
        m_languages.push_back(std::move(language));
    }
}

CSpellingLibrary::~CSpellingLibrary() = default;

const SpellingLanguage* CSpellingLibrary::LanguageOf(uint16_t language) const
{
    for (const SpellingLanguage& offered : m_languages) {
        if (offered.id == language)
            return &offered;
    }
    return nullptr;
}

bool CSpellingLibrary::HasLanguage(uint16_t language) const
{
    return LanguageOf(language) != nullptr;
}

uint16_t CSpellingLibrary::DefaultLanguage() const
{
    return m_languages.empty() ? 0 : m_languages.front().id;
}

CSpellingLibrary::Dictionary* CSpellingLibrary::DictionaryOf(uint16_t language)
{
    auto found = m_dictionaries.find(language);
    if (found != m_dictionaries.end())
        return found->second.get();
    const SpellingLanguage* offered = LanguageOf(language);
    if (!offered)
        return nullptr;
    const SpellingFiles files = FindSpellingFiles(m_folders, offered->locale);
    if (files.aff.isEmpty())
        return nullptr;
    return m_dictionaries.emplace(language, std::make_unique<Dictionary>(files)).first->second.get();
}

bool CSpellingLibrary::IsCorrect(uint16_t language, const QString& word)
{
    if (word.isEmpty() || m_userWords.contains(word) || LanguageWords(language).contains(word))
        return true;
    Dictionary* dictionary = DictionaryOf(language);
    std::string encoded;
    return dictionary && dictionary->Encode(word, encoded) && dictionary->engine.spell(encoded);
}

QStringList CSpellingLibrary::Suggestions(uint16_t language, const QString& word)
{
    Dictionary* dictionary = DictionaryOf(language);
    std::string encoded;
    if (!dictionary || word.isEmpty() || !dictionary->Encode(word, encoded))
        return {};
    QStringList suggestions;
    for (const std::string& suggestion : dictionary->engine.suggest(encoded))
        suggestions.append(dictionary->Decode(suggestion));
    return suggestions;
}

QString CSpellingLibrary::LanguageFileOf(uint16_t language) const
{
    const SpellingLanguage* offered = LanguageOf(language);
    if (!offered || m_userDictionary.isEmpty())
        return {};
    const QFileInfo common(m_userDictionary);
    return common.dir().filePath(common.completeBaseName() + QLatin1Char('.') + offered->locale + QStringLiteral(".u"));
}

const QSet<QString>& CSpellingLibrary::LanguageWords(uint16_t language)
{
    auto found = m_languageWords.find(language);
    if (found != m_languageWords.end())
        return found->second;
    const QStringList words = ReadUserDictionary(LanguageFileOf(language));
    return m_languageWords.emplace(language, QSet<QString>(words.begin(), words.end())).first->second;
}

QString CSpellingLibrary::CustomDictionaryFor(uint16_t language) const
{
    const QString own = LanguageFileOf(language);
    if (!own.isEmpty() && QFileInfo::exists(own))
        return own;
    return m_userDictionary;
}

bool CSpellingLibrary::AddWord(uint16_t language, const QString& word)
{
    const QString file = CustomDictionaryFor(language);
    if (file.isEmpty() || !AppendUserWord(file, word))
        return false;
    if (file == m_userDictionary)
        m_userWords.insert(word.trimmed());
    else {
        LanguageWords(language);
        m_languageWords[language].insert(word.trimmed());
    }
    return true;
}

void CSpellingLibrary::SetUserDictionary(const QString& path)
{
    m_userDictionary = path;
    const QStringList words = ReadUserDictionary(path);
    m_userWords = QSet<QString>(words.begin(), words.end());
    m_languageWords.clear();
}

} // namespace orvia::ui
