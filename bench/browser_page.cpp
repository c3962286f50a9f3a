// The browser's page of messages deep in a large desktop database: page 501
// (offset 50,000, 100 rows) of 100,000 messages, through the data source's
// ODBC driver as the browser loads it (count, then the page with the rows
// before it skipped by the subquery). Should stay under 100 ms a page.

#include "SmokeSize.h"

#include "assetdb/OdbcDataSources.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/SearchCriteria.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// The bench's own odbc.ini and a database of `rows` messages.
class CBrowserPageDatabase
{
public:
    explicit CBrowserPageDatabase(int rows)
    {
        ::setenv("ODBCINI", qPrintable(m_folder.filePath(QStringLiteral("odbc.ini"))), 1);
        m_path = m_folder.filePath(QStringLiteral("Browser.db"));
        m_ready = orvia::assetdb::CreateDesktopBrowserDatabase(m_path) && Fill(rows) &&
                  orvia::assetdb::RegisterDesktopDataSource(QStringLiteral("BenchBrowser"), m_path);
    }
    bool IsReady() const { return m_ready; }

private:
    bool Fill(int rows)
    {
        bool filled = false;
        {
            QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
            sqlite.setDatabaseName(m_path);
            if (sqlite.open()) {
                QSqlQuery query(sqlite);
                sqlite.transaction();
                query.prepare(QStringLiteral("INSERT INTO Messages (MessageNumber, Title, PathAndFile, AssetType, "
                                             "AssetGUID) VALUES (?, ?, ?, 0, ?)"));
                filled = true;
                for (int i = 0; i < rows && filled; ++i) {
                    query.addBindValue(i + 1);
                    query.addBindValue(QStringLiteral("Message %1").arg(i + 1));
                    query.addBindValue(QStringLiteral("/messages/%1.orv").arg(i + 1));
                    query.addBindValue(QStringLiteral("{%1}").arg(i + 1, 36, 10, QLatin1Char('0')));
                    filled = query.exec();
                }
                filled = sqlite.commit() && filled;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
        return filled;
    }

    QTemporaryDir m_folder;
    QString m_path;
    bool m_ready = false;
};

void BM_BrowserMessagePageDeepInTable(benchmark::State& state)
{
    const int rows = orvia::bench::SmokeOr(100000, 2000);
    const int offset = rows / 2;
    static CBrowserPageDatabase database(rows);
    if (!database.IsReady()) {
        state.SkipWithError("the browser database could not be made");
        return;
    }
    orvia::assetdb::CBrowserMessageDatabase messages;
    if (!messages.Reconnect(QStringLiteral("BenchBrowser"))) {
        state.SkipWithError("the data source did not open");
        return;
    }
    std::vector<orvia::assetdb::MessageRecord> page;
    for (auto _ : state) {
        orvia::assetdb::CBrowserSearchCriteria criteria;
        criteria.SetSkip(offset);
        messages.LoadMessagePage(&page, criteria, true, false);
        benchmark::DoNotOptimize(page.data());
    }
    if (page.size() != 100 || page.front().messageNumber != offset + 1)
        state.SkipWithError("the page is not the rows after the offset");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BrowserMessagePageDeepInTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application lives inside main: Qt SQL's clean-up, run as it goes,
    // still finds its connection registry, which ends with the program's
    // other static objects.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
