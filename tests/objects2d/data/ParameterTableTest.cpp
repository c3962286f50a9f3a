// The data provider's parameter table: keys unique and in the order added,
// its XML form read back to the same keys and values (markup characters,
// line ends, non-Latin text), texts it refuses leaving it as it was (no
// entity, DTD or outside file is ever read), its files, and its requests.

#include "objects2d/data/params/ParameterTable.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using orvia::data::CParameterTable;

CParameterTable Table(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    CParameterTable table;
    for (const auto& [key, value] : entries)
        EXPECT_TRUE(table.Add(QString::fromUtf8(key), QString::fromUtf8(value))) << key;
    return table;
}

TEST(ParameterTable, KeysAreUniqueAndKeepTheirOrder)
{
    CParameterTable table = Table({{"b", "1"}, {"a", "2"}});
    EXPECT_FALSE(table.Add(QStringLiteral("a"), QStringLiteral("3"))) << "a held key is not added again";
    EXPECT_FALSE(table.Add(QString(), QStringLiteral("x"))) << "no empty key";
    EXPECT_TRUE(table.Set(QStringLiteral("a"), QStringLiteral("4")));
    EXPECT_TRUE(table.Set(QStringLiteral("c"), QStringLiteral("5"))) << "setting a new key adds it";
    ASSERT_EQ(table.Count(), 3);
    CParameterTable::Entry entry;
    ASSERT_TRUE(table.At(1, &entry));
    EXPECT_EQ(entry, CParameterTable::Entry(QStringLiteral("a"), QStringLiteral("4")));
    EXPECT_FALSE(table.At(3, &entry));
    EXPECT_FALSE(table.At(-1, &entry));
    table.Remove(QStringLiteral("b"));
    table.Remove(QStringLiteral("none"));
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Value(QStringLiteral("b")), QString()) << "a missing key reads empty";
    EXPECT_FALSE(table.Add(QStringLiteral("bell"), QString(QChar(7)))) << "a text XML cannot carry is refused";
}

TEST(ParameterTable, ToXmlAndFromXmlGiveTheSameKeysAndValues)
{
    const CParameterTable table = Table({{"plain", "5"},
                                         {"markup <&> \"q\" 'a'", "<b>&amp;</b> \"x\""},
                                         {"lines\r\nkey\tx", "one\r\ntwo\rthree\n\tfour  "},
                                         {"Ελληνικά", "日本語 😀"},
                                         {"empty", ""}});
    CParameterTable back;
    back.Add(QStringLiteral("old"), QStringLiteral("gone"));
    QString error;
    ASSERT_TRUE(back.ReadXml(table.ToXml(), &error)) << error.toStdString();
    EXPECT_EQ(back.Entries(), table.Entries());

    orvia::test::TempDir folder;
    const QString path = QString::fromStdString(folder.file("params.xml"));
    ASSERT_TRUE(table.SaveToFile(path));
    CParameterTable loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path, &error)) << error.toStdString();
    EXPECT_EQ(loaded.Entries(), table.Entries());
    EXPECT_FALSE(loaded.LoadFromFile(QString::fromStdString(folder.file("missing.xml")), &error));
    EXPECT_EQ(loaded.Entries(), table.Entries()) << "a missing file changes nothing";
}

TEST(ParameterTable, TextsItRefusesLeaveItAsItWas)
{
    orvia::test::TempDir folder;
    orvia::test::writeFile(folder.file("secret.txt"), "secret");
    const std::string outside = "file://" + folder.file("secret.txt");
    struct Case
    {
        const char* what;
        std::string xml;
    };
    const Case cases[] = {
        {"not XML", "<Parameters><Parameter key=\"a\">1</Parameters>"},
        {"another root", "<Params><Parameter key=\"a\">1</Parameter></Params>"},
        {"another element", "<Parameters><Value key=\"a\">1</Value></Parameters>"},
        {"no key", "<Parameters><Parameter>1</Parameter></Parameters>"},
        {"an empty key", "<Parameters><Parameter key=\"\">1</Parameter></Parameters>"},
        {"a key twice", "<Parameters><Parameter key=\"a\">1</Parameter><Parameter key=\"a\">2</Parameter></Parameters>"},
        {"markup in a value", "<Parameters><Parameter key=\"a\"><b>1</b></Parameter></Parameters>"},
        {"an undeclared entity", "<Parameters><Parameter key=\"a\">&x;</Parameter></Parameters>"},
        {"an internal entity",
         "<!DOCTYPE Parameters [<!ENTITY x \"boom\">]><Parameters><Parameter key=\"a\">&x;</Parameter></Parameters>"},
        {"an outside entity", "<!DOCTYPE Parameters [<!ENTITY x SYSTEM \"" + outside +
                                  "\">]><Parameters><Parameter key=\"a\">&x;</Parameter></Parameters>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        CParameterTable table = Table({{"kept", "1"}});
        const std::vector<CParameterTable::Entry> before = table.Entries();
        QString error;
        EXPECT_FALSE(table.ReadXml(QString::fromStdString(c.xml), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(table.Entries(), before) << c.what;
        EXPECT_FALSE(table.ToXml().contains(QStringLiteral("secret"))) << c.what;
    }
}

TEST(ParameterTable, RequestsAnswerInOneGoOrChangeNothing)
{
    CParameterTable table = Table({{"a", "1"}, {"b", "2"}});
    const QString answer = table.ExecuteXml(QStringLiteral(
        "<Request><Set key=\"a\">9</Set><Add key=\"c\">3</Add><Delete key=\"b\"/>"
        "<Get key=\"a\"/><Get key=\"b\"/><Count/></Request>"));
    EXPECT_TRUE(answer.contains(QStringLiteral("<Parameter key=\"a\">9</Parameter>"))) << answer.toStdString();
    EXPECT_TRUE(answer.contains(QStringLiteral("<Missing key=\"b\"/>"))) << answer.toStdString();
    EXPECT_TRUE(answer.contains(QStringLiteral("<Count>2</Count>"))) << answer.toStdString();
    EXPECT_EQ(table.Entries(), Table({{"a", "9"}, {"c", "3"}}).Entries());

    for (const char* refused : {"<Request><Set key=\"a\">0</Set><Add key=\"c\">again</Add></Request>",
                                "<Request><Delete key=\"a\"/><Rename key=\"c\"/></Request>", "<Parameters/>",
                                "not xml"}) {
        const QString error = table.ExecuteXml(QString::fromUtf8(refused));
        EXPECT_TRUE(error.contains(QStringLiteral("<Error>"))) << refused << ": " << error.toStdString();
        EXPECT_EQ(table.Entries(), Table({{"a", "9"}, {"c", "3"}}).Entries()) << refused;
    }
}

} // namespace
