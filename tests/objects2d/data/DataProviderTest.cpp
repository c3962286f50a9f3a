// The data provider as a data object drives it: configured from its text,
// its targets bound by field name, its commands run from packed command
// words, and its data events; the same records from a CSV file, an XML
// file and a SQLite table through ODBC; and Open, where the operator
// chooses the source.

#include "events/kinds/DataCommand.h"
#include "objects2d/data/DataEventHandler.h"
#include "objects2d/data/DataProvider.h"
#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/OrviaDataTarget.h"
#include "objects2d/data/SqlRecordReader.h"
#include "objects2d/ports/DataSourceChoice.h"
#include "platform/services/ServiceSlot.h"

#include "support/TempDir.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using orvia::test::TempDir;
using orvia::test::writeFile;

// A target that applies each value at once (as the user-interface thread
// would later) and calls the provider's done callback.
class AppliedTarget : public IOrviaDataTarget
{
public:
    explicit AppliedTarget(QString name, bool applies = true) : m_name(std::move(name)), m_applies(applies) {}
    void AddRef() override { ++refs; }
    void Release() override { --refs; }
    HRESULT SetValue(const QString& value, int32_t) override
    {
        if (!m_applies) {
            return orvia::E_POINTER;
        }
        values.push_back(value);
        if (m_pfnDone) {
            m_pfnDone(this, 0);
        }
        return orvia::S_OK;
    }
    int32_t ApplyPendingUpdate() override { return 0; }
    QString GetName() const override { return m_name; }
    HRESULT SyncDynamic() override { return orvia::S_OK; }

    int refs = 0;
    QStringList values;

private:
    QString m_name;
    bool m_applies;
};

class EventLog : public IDataEventHandler
{
public:
    void OnDataEvent(int32_t code) override { events.push_back(code); }
    void OnEndOfData() override { events.push_back(kEnd); }
    static constexpr int32_t kEnd = -100;
    std::vector<int32_t> events;
};

struct ProviderRelease
{
    void operator()(IOrviaDataObject* provider) const { provider->Release(); }
};
using ProviderPtr = std::unique_ptr<IOrviaDataObject, ProviderRelease>;

uint32_t Pack(std::initializer_list<int32_t> ids)
{
    DataCommand commands;
    int32_t index = 0;
    for (const int32_t id : ids) {
        commands.SetAt(index++, id);
    }
    return commands.GetPacked();
}

const char kScoresCsv[] = "Team,Score,Unused\nReds,3,x\nBlues,1,y\nGreens,2,z\n";
const char kScoresXml[] = "<rows><row Team=\"Reds\"><Score>3</Score></row><row Team=\"Blues\"><Score>1</Score></row>"
                          "<row Team=\"Greens\"><Score>2</Score></row></rows>";

QString FileConfig(const char* source, const std::string& path)
{
    return QStringLiteral("Orvia Data Source 1\nsource=%1\nfile=%2\n").arg(QLatin1String(source), QString::fromStdString(path));
}

// A SQLite file behind an ODBC data source name of this test's own
// odbc.ini. unixODBC keeps what it read of odbc.ini for a while under the
// file's name, not under the folder ODBCINI names, so every source of the
// process lives in one folder: the name then still leads to the database
// that the test at hand wrote, whichever test read it first.
class OdbcSource
{
public:
    OdbcSource()
    {
        static const TempDir dir;
        const std::string db = dir.file("scores.db");
        std::remove(db.c_str());
        {
            QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            sqlite.setDatabaseName(QString::fromStdString(db));
            EXPECT_TRUE(sqlite.open());
            QSqlQuery query(sqlite);
            EXPECT_TRUE(query.exec(QStringLiteral("CREATE TABLE scores (Team TEXT, Score INTEGER, League TEXT)")));
            EXPECT_TRUE(query.exec(QStringLiteral("INSERT INTO scores VALUES ('Reds',3,'a'),('Blues',1,'a'),('Greens',2,'a'),('Others',9,'b')")));
            sqlite.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        writeFile(dir.file("odbc.ini"), "[OrviaScores]\nDriver=SQLite3\nDatabase=" + db + "\n");
        ::setenv("ODBCINI", dir.file("odbc.ini").c_str(), 1);
    }
    ~OdbcSource() { ::unsetenv("ODBCINI"); }
};

QString OdbcConfig(const QString& extra)
{
    return QStringLiteral("Orvia Data Source 1\nsource=odbc\ndsn=OrviaScores\ntable=scores\n") + extra;
}

// Configures a provider, binds Team and Score, and walks the records.
std::vector<QStringList> WalkRecords(const QString& config, std::vector<int32_t>* events)
{
    ProviderPtr provider(IOrviaDataObject::Create());
    EventLog log;
    provider->SetEventHandler(&log);
    EXPECT_EQ(provider->Configure(config), orvia::S_OK) << static_cast<CDataProvider*>(provider.get())->GetLastError().toStdString();
    AppliedTarget team(QStringLiteral("Team"));
    AppliedTarget score(QStringLiteral("Score"));
    AppliedTarget stranger(QStringLiteral("Stranger"));
    provider->AddTarget(&team);
    provider->AddTarget(&score);
    provider->AddTarget(&stranger);
    orvia::Variant count;
    EXPECT_EQ(provider->GetProperty(QStringLiteral("TargetCount"), &count), orvia::S_OK);
    EXPECT_EQ(count.Int64(), 2);
    const uint32_t nextAndUpdate = Pack({IOrviaDataObject::kMoveNext, IOrviaDataObject::kUpdate});
    EXPECT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kMoveFirst, IOrviaDataObject::kUpdate}), 0), orvia::S_OK);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(provider->ExecuteCommand(nextAndUpdate, 0), orvia::S_OK);
    }
    EXPECT_TRUE(stranger.values.isEmpty());
    EXPECT_FALSE(provider->HasPendingUpdates());
    *events = log.events;
    provider->ClearTargets();
    EXPECT_EQ(team.refs, 0);
    return {team.values, score.values};
}

const std::vector<int32_t> kWalkEvents = {1, 7, 4, 7, 4, 7, EventLog::kEnd, 7};
const QStringList kTeams = {"Reds", "Blues", "Greens", "", ""};

TEST(DataProvider, ThreeRecordsOfACsvFileFillTheTargetsInTurn)
{
    const TempDir dir;
    writeFile(dir.file("scores.csv"), kScoresCsv);
    std::vector<int32_t> events;
    const std::vector<QStringList> values = WalkRecords(FileConfig("csv", dir.file("scores.csv")), &events);
    EXPECT_EQ(values[0], QStringList({"Reds", "Blues", "Greens", ""}));
    EXPECT_EQ(values[1], QStringList({"3", "1", "2", ""}));
    EXPECT_EQ(events, kWalkEvents);
}

TEST(DataProvider, TheSameRecordsFromXmlAndFromASqliteTableOverOdbc)
{
    const TempDir dir;
    writeFile(dir.file("scores.xml"), kScoresXml);
    std::vector<int32_t> events;
    const std::vector<QStringList> xml = WalkRecords(FileConfig("xml", dir.file("scores.xml")), &events);
    EXPECT_EQ(xml[0], QStringList({"Reds", "Blues", "Greens", ""}));
    EXPECT_EQ(events, kWalkEvents);

    const OdbcSource source;
    const std::vector<QStringList> sql =
        WalkRecords(OdbcConfig(QStringLiteral("filter-column=League\nfilter-value=a\n")), &events);
    EXPECT_EQ(sql[0], QStringList({"Reds", "Blues", "Greens", ""}));
    EXPECT_EQ(sql[1], QStringList({"3", "1", "2", ""}));
    EXPECT_EQ(events, kWalkEvents);
}

TEST(DataProvider, OdbcSourcesAreNamesOnlyWithCataloguedTablesAndBoundValues)
{
    const OdbcSource source;
    EXPECT_FALSE(SqlRecordReader::IsPlainDataSourceName(QStringLiteral("DRIVER=/tmp/evil.so")));
    EXPECT_FALSE(SqlRecordReader::IsPlainDataSourceName(QStringLiteral("OrviaScores;DRIVER={x}")));
    EXPECT_TRUE(SqlRecordReader::IsPlainDataSourceName(QStringLiteral("Orvia Scores-2")));
    const struct { QString config; const char* errorHas; } refused[] = {
        {QStringLiteral("Orvia Data Source 1\nsource=odbc\ndsn=DRIVER=SQLite3;Database=/tmp/x\ntable=scores\n"),
         "not a data source name"},
        {QStringLiteral("Orvia Data Source 1\nsource=odbc\ndsn=Missing\ntable=scores\n"), "cannot open"},
        {OdbcConfig(QString()).replace(QStringLiteral("table=scores"), QStringLiteral("table=scores; DROP TABLE scores")),
         "no table"},
        {OdbcConfig(QStringLiteral("columns=Team,Score\"--\n")), "no column"},
        {OdbcConfig(QStringLiteral("filter-column=1=1 OR League\nfilter-value=a\n")), "no column"},
    };
    for (const auto& c : refused) {
        ProviderPtr provider(IOrviaDataObject::Create());
        EXPECT_EQ(provider->Configure(c.config), orvia::E_FAIL) << c.config.toStdString();
        const QString error = static_cast<CDataProvider*>(provider.get())->GetLastError();
        EXPECT_TRUE(error.contains(QLatin1String(c.errorHas))) << c.config.toStdString() << " -> " << error.toStdString();
    }
    // A filter value is data, never part of the statement.
    DataSourceConfig config;
    QString error;
    ASSERT_TRUE(DataSourceConfig::Parse(OdbcConfig(QStringLiteral("filter-column=League\nfilter-value=a' OR '1'='1\n")), &config, &error));
    DataRecordSet records;
    ASSERT_TRUE(SqlRecordReader::Read(config, &records, &error)) << error.toStdString();
    EXPECT_TRUE(records.records.empty());
    config.filterValue = QStringLiteral("b");
    ASSERT_TRUE(SqlRecordReader::Read(config, &records, &error)) << error.toStdString();
    ASSERT_EQ(records.records.size(), 1u);
    EXPECT_EQ(records.records[0].front(), QStringLiteral("Others"));
}

TEST(DataProvider, MovesRepeatsAndAFailedConfigurationKeepsTheOldSource)
{
    const TempDir dir;
    writeFile(dir.file("scores.csv"), kScoresCsv);
    ProviderPtr provider(IOrviaDataObject::Create());
    EventLog log;
    provider->SetEventHandler(&log);
    const QString config = FileConfig("csv", dir.file("scores.csv"));
    ASSERT_EQ(provider->Configure(config), orvia::S_OK);
    EXPECT_EQ(provider->GetDataSourceName(), QStringLiteral("scores.csv"));
    auto* data = static_cast<CDataProvider*>(provider.get());
    const struct { int32_t command; qsizetype position; int32_t event; } moves[] = {
        {IOrviaDataObject::kMoveLast, 2, 3},  {IOrviaDataObject::kMovePrevious, 1, 5},
        {IOrviaDataObject::kMoveHome, -1, 2}, {IOrviaDataObject::kMovePrevious, -1, 5},
        {IOrviaDataObject::kMoveNext, 0, 4},  {IOrviaDataObject::kMoveEnd, 3, 0},
        {IOrviaDataObject::kMoveNext, 3, EventLog::kEnd}, {IOrviaDataObject::kMovePrevious, 2, 5},
    };
    for (const auto& m : moves) {
        log.events.clear();
        EXPECT_EQ(provider->ExecuteCommand(Pack({m.command}), 0), orvia::S_OK);
        EXPECT_EQ(data->GetPosition(), m.position) << m.command;
        EXPECT_EQ(log.events, std::vector<int32_t>({m.event})) << m.command;
    }
    EXPECT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kMoveFirst, 42}), 0), orvia::E_INVALIDARG);

    // Every third tick repeats MoveNext, until StopRepeat.
    ASSERT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kMoveFirst}), 0), orvia::S_OK);
    ASSERT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kMoveNext}), 3), orvia::S_OK);
    EXPECT_EQ(data->GetPosition(), 1);
    for (int frame = 0; frame < 3; ++frame) {
        provider->Tick(frame);
    }
    EXPECT_EQ(data->GetPosition(), 2);
    provider->Tick(-1);
    provider->Tick(3);
    provider->Tick(4);
    EXPECT_EQ(data->GetPosition(), 2);
    ASSERT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kStopRepeat}), 0), orvia::S_OK);
    for (int frame = 5; frame < 10; ++frame) {
        provider->Tick(frame);
    }
    EXPECT_EQ(data->GetPosition(), 2);

    EXPECT_EQ(provider->Configure(FileConfig("csv", dir.file("missing.csv"))), orvia::E_FAIL);
    QString stored;
    ASSERT_EQ(provider->GetConfiguration(&stored), orvia::S_OK);
    EXPECT_EQ(stored, config);
    writeFile(dir.file("scores.csv"), "Team\nOnly\n");
    log.events.clear();
    ASSERT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kRefresh}), 0), orvia::S_OK);
    EXPECT_EQ(log.events, std::vector<int32_t>({IOrviaDataObject::kRefresh}));
    EXPECT_EQ(data->GetPosition(), 1);
}

TEST(DataProvider, UpdateReportsOnceEveryValueIsApplied)
{
    const TempDir dir;
    writeFile(dir.file("scores.csv"), kScoresCsv);
    ProviderPtr provider(IOrviaDataObject::Create());
    EventLog log;
    provider->SetEventHandler(&log);
    ASSERT_EQ(provider->Configure(FileConfig("csv", dir.file("scores.csv"))), orvia::S_OK);
    // A target that keeps its value for later: the update is reported when
    // its done callback runs.
    class LaterTarget : public AppliedTarget
    {
    public:
        using AppliedTarget::AppliedTarget;
        HRESULT SetValue(const QString& value, int32_t) override
        {
            values.push_back(value);
            return orvia::S_OK;
        }
    };
    LaterTarget team(QStringLiteral("Team"));
    AppliedTarget unposted(QStringLiteral("Score"), false);
    provider->AddTarget(&team);
    provider->AddTarget(&unposted);
    ASSERT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kUpdate}), 0), orvia::S_OK);
    EXPECT_TRUE(provider->HasPendingUpdates());
    EXPECT_TRUE(log.events.empty());
    team.m_pfnDone(&team, 0);
    EXPECT_FALSE(provider->HasPendingUpdates());
    EXPECT_EQ(log.events, std::vector<int32_t>({IOrviaDataObject::kUpdate}));
    EXPECT_EQ(team.values, QStringList({"Reds"}));
    log.events.clear();
    ASSERT_EQ(provider->ExecuteCommand(Pack({IOrviaDataObject::kClear}), 0), orvia::S_OK);
    EXPECT_EQ(team.values.back(), QString());
    provider->ClearTargets();
    EXPECT_EQ(team.m_pfnDone, nullptr);
}

// The operator's side of Open: what the set-up was shown, and the source
// chosen (none: Cancel).
class ChosenSource : public orvia::IDataSourceSetup
{
public:
    bool ChooseDataSource(DataSourceConfig* config) override
    {
        shown.push_back(config->Format());
        if (!choice) {
            return false;
        }
        *config = *choice;
        return true;
    }
    std::optional<DataSourceConfig> choice;
    QStringList shown;
};

TEST(DataProvider, OpenReadsTheSourceTheOperatorChoosesAndKeepsTheStoredOneOtherwise)
{
    const TempDir dir;
    writeFile(dir.file("scores.csv"), kScoresCsv);
    ProviderPtr provider(IOrviaDataObject::Create());
    auto* data = static_cast<CDataProvider*>(provider.get());
    EXPECT_EQ(provider->Open(), orvia::E_FAIL) << "no one to choose a source";

    ChosenSource setup;
    const orvia::ScopedService<orvia::IDataSourceSetup> service(&setup);
    EXPECT_EQ(provider->Open(), orvia::E_ABORT) << "Cancel";
    QString stored;
    EXPECT_EQ(provider->GetConfiguration(&stored), orvia::E_FAIL) << "still nothing configured";

    DataSourceConfig csv;
    csv.kind = DataSourceConfig::Kind::Csv;
    csv.file = QString::fromStdString(dir.file("scores.csv"));
    setup.choice = csv;
    ASSERT_EQ(provider->Open(), orvia::S_OK) << data->GetLastError().toStdString();
    ASSERT_EQ(provider->GetConfiguration(&stored), orvia::S_OK);
    EXPECT_EQ(stored, FileConfig("csv", dir.file("scores.csv")));
    orvia::Variant count;
    ASSERT_EQ(provider->GetProperty(QStringLiteral("RecordCount"), &count), orvia::S_OK);
    EXPECT_EQ(count.Int64(), 3);

    // The next Open shows the stored source; a file that cannot be read,
    // and Cancel, leave it as it was.
    DataSourceConfig missing = csv;
    missing.file = QString::fromStdString(dir.file("missing.csv"));
    setup.choice = missing;
    EXPECT_EQ(provider->Open(), orvia::E_FAIL);
    setup.choice.reset();
    EXPECT_EQ(provider->Open(), orvia::E_ABORT);
    ASSERT_EQ(setup.shown.size(), 4u);
    EXPECT_EQ(setup.shown[2], stored);
    EXPECT_EQ(setup.shown[3], stored);
    QString after;
    ASSERT_EQ(provider->GetConfiguration(&after), orvia::S_OK);
    EXPECT_EQ(after, stored);
    EXPECT_EQ(provider->GetDataSourceName(), QStringLiteral("scores.csv"));
}

TEST(DataProvider, CommandTableNamesTheElevenCommands)
{
    const auto& commands = IOrviaDataObject::GetCommands();
    ASSERT_EQ(commands.size(), static_cast<std::size_t>(IOrviaDataObject::kCommandCount));
    EXPECT_EQ(commands.at(1), QStringLiteral("MoveFirst"));
    EXPECT_EQ(commands.at(7), QStringLiteral("Update"));
    EXPECT_EQ(commands.at(8), QStringLiteral("Display"));
    EXPECT_EQ(commands.at(10), QStringLiteral("StopRepeat"));
}

} // namespace
