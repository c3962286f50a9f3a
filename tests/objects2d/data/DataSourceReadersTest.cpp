// The readers behind the data provider: its configuration text, CSV and XML
// records, and the data files they come from.

#include "objects2d/data/CsvRecordReader.h"
#include "objects2d/data/DataFile.h"
#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/XmlRecordReader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using orvia::test::TempDir;
using orvia::test::writeFile;

TEST(DataSourceConfig, RoundTripsEverySettingWithEscapes)
{
    DataSourceConfig config;
    config.kind = DataSourceConfig::Kind::Odbc;
    config.dsn = QStringLiteral("Scores");
    config.table = QStringLiteral("results");
    config.columns = {QStringLiteral("home"), QStringLiteral("away")};
    config.filterColumn = QStringLiteral("league");
    config.filterValue = QStringLiteral("a\\b\nc");
    config.name = QStringLiteral("Evening scores");
    DataSourceConfig read;
    QString error;
    ASSERT_TRUE(DataSourceConfig::Parse(config.Format(), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.Format(), config.Format());
    EXPECT_EQ(read.filterValue, config.filterValue);
    EXPECT_EQ(read.columns, config.columns);
    EXPECT_EQ(read.DisplayName(), QStringLiteral("Evening scores"));
    read.name.clear();
    EXPECT_EQ(read.DisplayName(), QStringLiteral("Scores: results"));
}

TEST(DataSourceConfig, RefusesTextsNotOfItsForm)
{
    const char* const texts[] = {
        "",
        "Orvia Data Source 2\nsource=csv\nfile=/a.csv\n",
        "source=csv\nfile=/a.csv\n",
        "Orvia Data Source 1\nsource=csv\n",
        "Orvia Data Source 1\nsource=odbc\ndsn=x\n",
        "Orvia Data Source 1\nsource=web\nfile=/a\n",
        "Orvia Data Source 1\nsource=csv\nfile=/a.csv\nfile=/b.csv\n",
        "Orvia Data Source 1\nsource=csv\nfile=/a.csv\npassword=secret\n",
        "Orvia Data Source 1\nsource=csv\nfile=/a\\q.csv\n",
        "Orvia Data Source 1\nsource=csv\nfile=/a.csv\\\n",
        "Orvia Data Source 1\nsource=csv\n=/a.csv\n",
    };
    for (const char* text : texts) {
        DataSourceConfig config;
        config.file = QStringLiteral("kept");
        QString error;
        EXPECT_FALSE(DataSourceConfig::Parse(QString::fromUtf8(text), &config, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        EXPECT_EQ(config.file, QStringLiteral("kept")) << text;
    }
}

TEST(CsvRecordReader, ReadsFieldsAndRecords)
{
    const QByteArray text = "\xEF\xBB\xBFname,score,note\r\n"
                            "Ann,3,\"says \"\"hi\"\", twice\"\r\n"
                            "\r\n"
                            "Bob,5\n"
                            "\"Cy\nLine\",7,\n";
    DataRecordSet records;
    QString error;
    ASSERT_TRUE(CsvRecordReader::Parse(text, &records, &error)) << error.toStdString();
    EXPECT_EQ(records.fields, QStringList({"name", "score", "note"}));
    ASSERT_EQ(records.records.size(), 3u);
    EXPECT_EQ(records.records[0], QStringList({"Ann", "3", "says \"hi\", twice"}));
    EXPECT_EQ(records.records[1], QStringList({"Bob", "5", ""}));
    EXPECT_EQ(records.records[2], QStringList({"Cy\nLine", "7", ""}));
}

TEST(CsvRecordReader, RefusesBadTextNamingTheLine)
{
    const struct { const char* text; const char* errorHas; } cases[] = {
        {"", "no field names"},
        {"\n\n", "no field names"},
        {"a,b\n1,2,3\n", "line 2"},
        {"a,b\n\"open,2\n", "unterminated quote"},
        {"a,,b\n", "empty field name"},
        {"a,a\n", "named twice"},
        {"a,b\n1,x\"y\n", "quote inside"},
        {"a,b\n\"1\"x,2\n", "after a closing quote"},
    };
    for (const auto& c : cases) {
        DataRecordSet records;
        records.fields = {QStringLiteral("kept")};
        QString error;
        EXPECT_FALSE(CsvRecordReader::Parse(QByteArray(c.text), &records, &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.errorHas))) << c.text << " -> " << error.toStdString();
        EXPECT_EQ(records.fields, QStringList({"kept"})) << c.text;
    }
}

TEST(XmlRecordReader, TakesAttributesThenChildrenOfEachRecord)
{
    const QByteArray text = "<scores><game id=\"1\"><home>Reds</home><away>Blues</away></game>"
                            "<game id=\"2\"><home>Greens</home><note>late</note></game>"
                            "<meta><game id=\"3\"><home>Deep</home></game></meta></scores>";
    DataRecordSet children;
    QString error;
    ASSERT_TRUE(XmlRecordReader::Parse(text, QString(), &children, &error)) << error.toStdString();
    EXPECT_EQ(children.fields, QStringList({"id", "home", "away", "note", "game"}));
    ASSERT_EQ(children.records.size(), 3u);
    EXPECT_EQ(children.records[1], QStringList({"2", "Greens", "", "late", ""}));

    DataRecordSet named;
    ASSERT_TRUE(XmlRecordReader::Parse(text, QStringLiteral("game"), &named, &error)) << error.toStdString();
    ASSERT_EQ(named.records.size(), 3u);
    EXPECT_EQ(named.fields, QStringList({"id", "home", "away", "note"}));
    EXPECT_EQ(named.records[2], QStringList({"3", "Deep", "", ""}));
}

TEST(XmlRecordReader, RefusesDocumentTypesEntitiesAndBrokenText)
{
    const char* const texts[] = {
        "<a><b>1</b>",
        "<!DOCTYPE a [<!ENTITY x \"boom\">]><a><r><v>&x;</v></r></a>",
        "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a><r><v>&x;</v></r></a>",
        "<a><r><v>&undefined;</v></r></a>",
        "",
    };
    for (const char* text : texts) {
        DataRecordSet records;
        QString error;
        EXPECT_FALSE(XmlRecordReader::Parse(QByteArray(text), QString(), &records, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        EXPECT_TRUE(records.records.empty()) << text;
    }
}

TEST(DataFile, ReadsRegularFilesOnly)
{
    const TempDir dir;
    writeFile(dir.file("data.csv"), "a\n1\n");
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(ReadDataFile(QString::fromStdString(dir.file("data.csv")), &bytes, &error));
    EXPECT_EQ(bytes, QByteArray("a\n1\n"));
    const std::string refused[] = {dir.path(), dir.file("pipe"), dir.file("missing.csv"), "/dev/zero", ""};
    for (const std::string& path : refused) {
        EXPECT_FALSE(ReadDataFile(QString::fromStdString(path), &bytes, &error)) << path;
        EXPECT_FALSE(error.isEmpty()) << path;
    }
}

} // namespace
