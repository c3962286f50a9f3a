#include "assetdb/PagedStatements.h"
#include "assetdb/SearchCriteria.h"
#include "assetdb/SqlDialect.h"

#include <gtest/gtest.h>

using namespace orvia::assetdb;

namespace {

CriteriaItem Row(const char* column, const char* value, CriteriaFieldType type, bool must, bool mustNot = false)
{
    CriteriaItem item;
    item.column = QString::fromLatin1(column);
    item.value = QString::fromUtf8(value);
    item.fieldType = type;
    item.must = must;
    item.mustNot = mustNot;
    item.can = !must && !mustNot;
    return item;
}

// The conditions one row gives a statement without "Where".
BoundStatement ConditionsOf(const CriteriaItem& item, bool raw = false)
{
    CBrowserSearchCriteria criteria;
    criteria.raw = raw;
    criteria.items.push_back(item);
    BoundStatement statement;
    criteria.BuildConditions(&statement);
    statement.text = statement.text.simplified();
    return statement;
}

} // namespace

TEST(BrowserPagedStatements, OffsetZeroHasNoSubquery)
{
    CBrowserSearchCriteria criteria;
    const PagedStatements statements = MessagePageStatements(criteria, true, false);
    EXPECT_EQ(statements.page.text.simplified(),
              "Select Top 100 * From Messages Where AssetType=0 Order By MessageNumber , Title");
    EXPECT_TRUE(statements.page.values.isEmpty());
    EXPECT_EQ(statements.count.text.simplified(), "Select Count(ID) As RecordCount From Messages Where AssetType=0");
    EXPECT_TRUE(statements.skipCount.IsEmpty());
}

TEST(BrowserPagedStatements, SecondPageSkipsTheRowsBeforeItWithTheSameConditions)
{
    CBrowserSearchCriteria criteria;
    criteria.SetPageSize(50);
    criteria.SetSkip(200);
    criteria.items.push_back(Row("Title", "news", CriteriaFieldType::Text, true));
    const PagedStatements statements = MessagePageStatements(criteria, true, false);
    EXPECT_EQ(statements.page.text.simplified(),
              "Select Top 50 * From Messages Where (ID NOT IN (SELECT TOP 200 ID FROM Messages AS Messages_1 Where "
              "AssetType=0 And Title Like ? Order By MessageNumber , Title)) And AssetType=0 And Title Like ? "
              "Order By MessageNumber , Title");
    EXPECT_EQ(statements.page.values, (QVariantList{QStringLiteral("%news%"), QStringLiteral("%news%")}));
    EXPECT_EQ(statements.count.values, (QVariantList{QStringLiteral("%news%")}));
}

TEST(BrowserPagedStatements, DescendingRankedPageAndStartNumber)
{
    CBrowserSearchCriteria criteria;
    PagedStatements ranked = MessagePageStatements(criteria, false, true);
    EXPECT_TRUE(ranked.page.text.simplified().endsWith("Order By SortOrder, MessageNumber Desc , Title DESC"));
    const PagedStatements located = MessagePageStatements(criteria, true, false, 42);
    EXPECT_TRUE(located.page.text.startsWith("Select Top 100 * From Messages Where MessageNumber >= ? AND AssetType=0"));
    EXPECT_EQ(located.page.values, (QVariantList{42}));
    EXPECT_EQ(located.skipCount.text,
              "Select Count(ID) As RecordCount From Messages Where MessageNumber < ? AND AssetType=0");
    EXPECT_EQ(located.skipCount.values, (QVariantList{42}));
}

struct CriteriaCase
{
    const char* name;
    CriteriaItem item;
    bool raw;
    const char* text;
    QVariantList values;
};

class BrowserCriteria : public ::testing::TestWithParam<CriteriaCase>
{
};

TEST_P(BrowserCriteria, KeepsWordsAndOrderWithEveryValueBound)
{
    const CriteriaCase& c = GetParam();
    const BoundStatement conditions = ConditionsOf(c.item, c.raw);
    EXPECT_EQ(conditions.text, QString::fromUtf8(c.text));
    EXPECT_EQ(conditions.values, c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BrowserCriteria,
    ::testing::Values(
        CriteriaCase{"WordsMust", Row("Keywords", "red \"dark blue\" green", CriteriaFieldType::Keywords, true), false,
                     "Where Keywords Like ? And Keywords Like ? And Keywords Like ?",
                     {QStringLiteral("%red%"), QStringLiteral("%dark blue%"), QStringLiteral("%green%")}},
        CriteriaCase{"WordsMustNot",
                     Row("Keywords", "red \"dark blue\" green", CriteriaFieldType::Keywords, false, true), false,
                     "Where (Keywords Not Like ? Or Keywords Not Like ? Or Keywords Not Like ?)",
                     {QStringLiteral("%red%"), QStringLiteral("%dark blue%"), QStringLiteral("%green%")}},
        CriteriaCase{"NumberAtLeast", Row("Height", ">= 5", CriteriaFieldType::Number, true), false,
                     "Where Val(Height) >= ?", {qlonglong(5)}},
        CriteriaCase{"NumberRange", Row("Height", "5 10", CriteriaFieldType::Number, true), false,
                     "Where Val(Height) BETWEEN ? AND ?", {qlonglong(5), qlonglong(10)}},
        CriteriaCase{"NumberNot", Row("Height", "5", CriteriaFieldType::Number, false, true), false,
                     "Where Val(Height) <> ?", {qlonglong(5)}},
        CriteriaCase{"NumberUnknownOperator", Row("Height", "=< 5", CriteriaFieldType::Number, true), false, "", {}},
        CriteriaCase{"DateBetween", Row("LastModified", "Between1/2/2003~4/5/2006", CriteriaFieldType::Date, true),
                     false, "Where LastModified BETWEEN DateValue(?) AND DateValue(?)",
                     {QDate(2003, 1, 2), QDate(2006, 4, 5)}},
        CriteriaCase{"DateNotBetween",
                     Row("LastModified", "Between1/2/2003~4/5/2006", CriteriaFieldType::Date, false, true), false,
                     "Where LastModified NOT BETWEEN DateValue(?) AND DateValue(?)",
                     {QDate(2003, 1, 2), QDate(2006, 4, 5)}},
        CriteriaCase{"ExactText", Row("Title", "\"news\"", CriteriaFieldType::Text, true), false,
                     "Where Title Like ?", {QStringLiteral("news")}},
        CriteriaCase{"QuoteStaysInTheValue", Row("Author", "O'Brien' OR 1=1 --", CriteriaFieldType::Text, true),
                     false, "Where Author Like ?", {QStringLiteral("%O'Brien' OR 1=1 --%")}},
        CriteriaCase{"RawRange", Row("[StillID]", "5 10", CriteriaFieldType::Number, true), true,
                     "[StillID] >= 5 AND [StillID] <= 10", {}},
        CriteriaCase{"RawTextDoublesQuotes", Row("Description", "it's", CriteriaFieldType::Text, true), true,
                     "Description Like '*it''s*'", {}},
        CriteriaCase{"RawDateBetweenNot",
                     Row("Date", "Between1/2/2003~4/5/2006", CriteriaFieldType::Date, false, true), true,
                     "((Date <= '1/2/2003') OR (Date >= '4/5/2006'))", {}}),
    [](const ::testing::TestParamInfo<CriteriaCase>& info) { return std::string(info.param.name); });

TEST(BrowserPaging, ForwardOverTwoHundredFiftyRows)
{
    CBrowserSearchCriteria criteria;
    criteria.total = 250;
    criteria.PageStep(true);
    EXPECT_EQ(criteria.offset, 100);
    criteria.PageStep(true);
    EXPECT_EQ(criteria.offset, 151);
    criteria.PageStep(false);
    criteria.PageStep(false);
    EXPECT_EQ(criteria.offset, 0);
}

TEST(BrowserSqlDialect, TopBecomesTheLimitOfItsOwnSelect)
{
    CBrowserSearchCriteria criteria;
    criteria.SetPageSize(50);
    criteria.SetSkip(200);
    const PagedStatements statements = MessagePageStatements(criteria, true, false);
    EXPECT_EQ(TranslateStatement(statements.page.text, SqlDialect::Sqlite).simplified(),
              "Select * From Messages Where (ID NOT IN (SELECT ID FROM Messages AS Messages_1 Where AssetType=0 "
              "Order By MessageNumber , Title LIMIT 200)) And AssetType=0 Order By MessageNumber , Title LIMIT 50");
    EXPECT_EQ(TranslateStatement(QStringLiteral("Select * From FontStyles Where Val(Height) >= ? And Title Like ?"),
                                 SqlDialect::PostgreSql),
              "Select * From FontStyles Where CAST(NULLIF(substring(trim(Height) from '^[0-9]+'), '') AS INTEGER) "
              ">= ? And Title ILIKE ?");
    EXPECT_EQ(TranslateStatement(QStringLiteral("ALTER TABLE FontStyles ADD COLUMN Texture LONGBINARY"),
                                 SqlDialect::PostgreSql),
              "ALTER TABLE FontStyles ADD COLUMN Texture BYTEA");
}
