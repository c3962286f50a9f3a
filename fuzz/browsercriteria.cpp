// Fuzz target: the browser's search rows (a column of the program's own
// field lists, a field kind, an answer and the operator's text) turned into
// the paged message and image statements and the font-style statement. In
// every dialect the statements always prepare on the blank browser database
// (an in-memory copy through Qt's SQLite driver), whatever the text holds,
// and carry exactly one "?" per bound value.

#include "FuzzSupport.h"

#include "assetdb/DatabaseTemplate.h"
#include "assetdb/PagedStatements.h"
#include "assetdb/SearchCriteria.h"
#include "assetdb/SqlDialect.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The search fields of the Messages rows and of the FontStyles rows, by the
// same row byte.
const char* const kCriteriaFuzzMessageColumns[] = {"Title", "Author", "Keywords", "Comments", "Subject",
                                                   "LastModified", "MessageNumber", "PathAndFile"};
const char* const kCriteriaFuzzStyleColumns[] = {"StyleName", "Typeface", "Keywords", "Comments", "Height",
                                                 "LastModified", "Edge", "HotKey"};
static_assert(std::size(kCriteriaFuzzMessageColumns) == std::size(kCriteriaFuzzStyleColumns));
constexpr std::size_t kCriteriaFuzzRows = 4;
constexpr std::size_t kCriteriaFuzzValueBytes = 48;

QSqlDatabase& CriteriaFuzzDatabase()
{
    static QSqlDatabase database = [] {
        QSqlDatabase made = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("criteria-fuzz"));
        made.setDatabaseName(QStringLiteral(":memory:"));
        if (!made.open())
            orvia::fuzz::Fail("the in-memory database did not open");
        QSqlQuery query(made);
        for (const QString& statement : orvia::assetdb::BrowserTemplateStatements()) {
            if (!query.exec(statement))
                orvia::fuzz::Fail("the blank database did not build: %s", qPrintable(query.lastError().text()));
        }
        return made;
    }();
    return database;
}

void CheckPrepares(const orvia::assetdb::BoundStatement& statement)
{
    if (statement.IsEmpty())
        return;
    if (statement.text.count(u'?') != statement.values.size())
        orvia::fuzz::Fail("%lld places for %lld values", static_cast<long long>(statement.text.count(u'?')),
                          static_cast<long long>(statement.values.size()));
    const QString text = orvia::assetdb::TranslateStatement(statement.text, orvia::assetdb::SqlDialect::Sqlite);
    QSqlQuery query(CriteriaFuzzDatabase());
    if (!query.prepare(text))
        orvia::fuzz::Fail("did not prepare: %s (%s)", qPrintable(text), qPrintable(query.lastError().text()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    orvia::fuzz::Initialize();
    static std::unique_ptr<QCoreApplication> app = std::make_unique<QCoreApplication>(*argc, *argv);
    CriteriaFuzzDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader({data, size});
    orvia::assetdb::CBrowserSearchCriteria criteria;
    criteria.SetPageSize(1 + reader.Byte());
    criteria.SetSkip(reader.Byte() % 3 == 0 ? 0 : reader.Byte() * 7);
    const uint8_t flags = reader.Byte();
    orvia::assetdb::CBrowserSearchCriteria styles = criteria;
    for (std::size_t row = 0; row < kCriteriaFuzzRows && reader.Left() > 0; ++row) {
        orvia::assetdb::CriteriaItem item;
        const std::size_t column = reader.Byte() % std::size(kCriteriaFuzzMessageColumns);
        item.column = QLatin1String(kCriteriaFuzzMessageColumns[column]);
        item.fieldType = static_cast<orvia::assetdb::CriteriaFieldType>(reader.Byte() % 6);
        const uint8_t answer = reader.Byte() % 3;
        item.can = answer == 0;
        item.must = answer == 1;
        item.mustNot = answer == 2;
        const std::span<const uint8_t> value = reader.Take(kCriteriaFuzzValueBytes);
        item.value = QString::fromUtf8(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
        criteria.items.push_back(item);
        item.column = QLatin1String(kCriteriaFuzzStyleColumns[column]);
        styles.items.push_back(item);
    }
    const bool ascending = flags & 1;
    const bool rankFirst = flags & 2;
    const orvia::assetdb::PagedStatements messages =
        orvia::assetdb::MessagePageStatements(criteria, ascending, rankFirst, (flags & 4) ? 12 : -1);
    CheckPrepares(messages.page);
    CheckPrepares(messages.count);
    CheckPrepares(messages.skipCount);
    const orvia::assetdb::PagedStatements images = orvia::assetdb::ImagePageStatements(criteria, ascending);
    CheckPrepares(images.page);
    CheckPrepares(images.count);
    CheckPrepares(orvia::assetdb::FontStyleStatement(styles, rankFirst, ascending));
    // The ranking statements of the Can rows.
    for (const orvia::assetdb::CriteriaItem& item : criteria.items) {
        orvia::assetdb::BoundStatement rank{QStringLiteral("Update Messages Set SortOrder = 0 Where SortOrder = 100"),
                                            {}};
        if (criteria.AppendCondition(&rank, item, true))
            CheckPrepares(rank);
    }
    for (const orvia::assetdb::CriteriaItem& item : styles.items) {
        orvia::assetdb::BoundStatement rank{QStringLiteral("Update FontStyles Set SortOrder = 0 Where SortOrder = 100"),
                                            {}};
        if (styles.AppendCondition(&rank, item, true))
            CheckPrepares(rank);
    }
    return 0;
}
