// The spell checks' engine over small fixture dictionaries (English and
// German): words and suggestions in UTF-16, the user's dictionaries (the
// common one and a language's own beside it), and user dictionary files as
// they are found on disk, damaged ones included.

#include "ui/spelling/SpellingLibrary.h"
#include "ui/spelling/UserDictionaryFile.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

using ui::CSpellingLibrary;
using ui::SpellingLanguage;

constexpr uint16_t kEnglish = 0x0409;
constexpr uint16_t kGerman = 0x0407;
constexpr uint16_t kFrench = 0x040C;

QString SpellingFixtures()
{
    return QString::fromStdString(testDataDir()) + QStringLiteral("/ui/spelling");
}

std::vector<SpellingLanguage> FixtureLanguages()
{
    return {{kEnglish, QStringLiteral("English United States"), QStringLiteral("en_US")},
            {kGerman, QStringLiteral("German Germany"), QStringLiteral("de_DE")},
            {kFrench, QStringLiteral("French France"), QStringLiteral("fr_FR")}};
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SpellingLibrary, OffersTheLanguagesWithADictionaryAndChecksEachInItsOwn)
{
    CSpellingLibrary library({SpellingFixtures()}, FixtureLanguages());
    ASSERT_EQ(library.Languages().size(), 2u) << "no French dictionary";
    EXPECT_EQ(library.DefaultLanguage(), kEnglish);
    EXPECT_FALSE(library.HasLanguage(kFrench));

    EXPECT_TRUE(library.IsCorrect(kEnglish, QStringLiteral("house")));
    EXPECT_FALSE(library.IsCorrect(kEnglish, QStringLiteral("Haus")));
    EXPECT_TRUE(library.IsCorrect(kGerman, QStringLiteral("Haus")));
    EXPECT_TRUE(library.IsCorrect(kEnglish, QStringLiteral("It's")));
    // Other scripts stay UTF-16 both ways: no "?" in words or suggestions.
    EXPECT_TRUE(library.IsCorrect(kGerman, QStringLiteral("Straße")));
    EXPECT_TRUE(library.IsCorrect(kEnglish, QStringLiteral("café")));
    EXPECT_FALSE(library.IsCorrect(kGerman, QStringLiteral("Strase")));
    EXPECT_TRUE(library.Suggestions(kGerman, QStringLiteral("Strase")).contains(QStringLiteral("Straße")));
    EXPECT_TRUE(library.Suggestions(kGerman, QStringLiteral("grn")).contains(QStringLiteral("grün")));
    EXPECT_EQ(library.Suggestions(kEnglish, QStringLiteral("tset")).value(0), QStringLiteral("test"));
    EXPECT_FALSE(library.IsCorrect(kEnglish, QStringLiteral("Ωμέγα")));
    EXPECT_TRUE(library.Suggestions(kEnglish, QStringLiteral("xqzv")).isEmpty());
}

TEST(SpellingLibrary, WordsGoToTheLanguagesOwnDictionaryElseTheCommonOne)
{
    TempDir dir;
    CSpellingLibrary library({SpellingFixtures()}, FixtureLanguages());
    // No user dictionary: nothing can be added.
    EXPECT_TRUE(library.CustomDictionaryFor(kEnglish).isEmpty());
    EXPECT_FALSE(library.AddWord(kEnglish, QStringLiteral("Orvia")));

    const QString common = QString::fromStdString(dir.file("custom.u"));
    const QString german = QString::fromStdString(dir.file("custom.de_DE.u"));
    WriteBytes(german, "Kaffeetasse\r\n");
    library.SetUserDictionary(common);
    EXPECT_EQ(library.UserDictionary(), common);
    EXPECT_EQ(library.CustomDictionaryFor(kEnglish), common) << "a missing common file is made by the first word";
    EXPECT_EQ(library.CustomDictionaryFor(kGerman), german);
    EXPECT_TRUE(library.IsCorrect(kGerman, QStringLiteral("Kaffeetasse")));
    EXPECT_FALSE(library.IsCorrect(kEnglish, QStringLiteral("Kaffeetasse")));

    ASSERT_TRUE(library.AddWord(kEnglish, QStringLiteral("Orvia")));
    ASSERT_TRUE(library.AddWord(kGerman, QStringLiteral("Grafikkarte")));
    EXPECT_TRUE(library.IsCorrect(kEnglish, QStringLiteral("Orvia")));
    EXPECT_TRUE(library.IsCorrect(kGerman, QStringLiteral("Orvia"))) << "the common words are every language's";
    EXPECT_TRUE(library.IsCorrect(kGerman, QStringLiteral("Kaffeetasse"))) << "the file's words stay";
    EXPECT_TRUE(library.IsCorrect(kGerman, QStringLiteral("Grafikkarte")));
    EXPECT_FALSE(library.IsCorrect(kEnglish, QStringLiteral("Grafikkarte")));
    EXPECT_EQ(ui::ReadUserDictionary(common), QStringList{QStringLiteral("Orvia")});
    EXPECT_EQ(ui::ReadUserDictionary(german), (QStringList{QStringLiteral("Kaffeetasse"), QStringLiteral("Grafikkarte")}));

    // A new library reads what was added.
    CSpellingLibrary again({SpellingFixtures()}, FixtureLanguages());
    again.SetUserDictionary(common);
    EXPECT_TRUE(again.IsCorrect(kEnglish, QStringLiteral("Orvia")));
    EXPECT_TRUE(again.IsCorrect(kGerman, QStringLiteral("Grafikkarte")));
}

TEST(UserDictionaryFile, DamagedFilesGiveTheirSoundLines)
{
    const QByteArray huge(100000, 'a');
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QStringList words;
    };
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF only, no last end", "one\ntwo", {"one", "two"}},
        {"CR only", "one\rtwo\rthree", {"one", "two", "three"}},
        {"byte-order mark and blanks", "\xEF\xBB\xBF one \r\n\r\n\t two\t\r\n", {"one", "two"}},
        {"invalid UTF-8 line", "one\r\n\xC3\x28 bad\r\ncaf\xC3\xA9\r\n", {"one", "caf\u00e9"}},
        {"huge line", "one\n" + huge + "\ntwo\n", {"one", "two"}},
        {"control character", QByteArray("one\n\x01x\ntwo\n"), {"one", "two"}},
        {"zero byte", QByteArray("one\nx\0y\ntwo\n", 12), {"one", "two"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::ParseUserDictionary(c.bytes), c.words);
    }
}

TEST(UserDictionaryFile, AppendsAfterALastLineWithoutItsEnd)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.file("words.u"));
    WriteBytes(path, "one");
    ASSERT_TRUE(ui::AppendUserWord(path, QStringLiteral("zwei")));
    ASSERT_TRUE(ui::AppendUserWord(path, QStringLiteral("Ωμέγα")));
    EXPECT_FALSE(ui::AppendUserWord(path, QString()));
    EXPECT_FALSE(ui::AppendUserWord(path, QString(300, QLatin1Char('x')))) << "longer than a word";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("one\r\nzwei\r\n") + QStringLiteral("Ωμέγα").toUtf8() + "\r\n");
    EXPECT_FALSE(ui::AppendUserWord(QString::fromStdString(dir.file("no/such/folder.u")), QStringLiteral("x")));
}

} // namespace
} // namespace orvia::test
