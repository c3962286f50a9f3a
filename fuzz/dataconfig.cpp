// Fuzz target: the configuration text of a data provider, as a message's
// data object stores it ("_Configuration").
//
// Checked besides crashes, hangs and over-allocation:
// - a text is read exactly when no reason is given;
// - a read configuration formats to a text that reads back to the same
//   configuration, and formats again to the same text;
// - a data source name that could carry connection keywords is never
//   taken for a plain name;
// - a text that does not read leaves a provider closed: a new one stays
//   unconfigured, and one reading a source keeps it (its configuration and
//   records), as a data object whose stored text is damaged says "Cannot
//   open Data Object" and shows nothing new.

#include "FuzzSupport.h"

#include "objects2d/data/DataProvider.h"
#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/SqlRecordReader.h"
#include "platform/dispatch/Variant.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

using orvia::fuzz::Fail;

namespace {

struct ProviderRelease
{
    void operator()(IOrviaDataObject* provider) const { provider->Release(); }
};
using ProviderPtr = std::unique_ptr<IOrviaDataObject, ProviderRelease>;

// A provider that reads two records of a CSV file of the target's own.
class OpenSource
{
public:
    OpenSource()
    {
        const QString file = m_folder.filePath(QStringLiteral("source.csv"));
        QFile csv(file);
        if (!csv.open(QIODevice::WriteOnly) || csv.write("Team\nReds\nBlues\n") < 0) {
            Fail("the source file cannot be written");
        }
        csv.close();
        m_text = QStringLiteral("Orvia Data Source 1\nsource=csv\nfile=%1\n").arg(file);
        if (m_provider->Configure(m_text) != orvia::S_OK) {
            Fail("the source file does not configure");
        }
    }
    IOrviaDataObject& Provider() { return *m_provider; }
    const QString& Text() const { return m_text; }

private:
    QTemporaryDir m_folder;
    ProviderPtr m_provider{IOrviaDataObject::Create()};
    QString m_text;
};

OpenSource* g_openSource = nullptr;

void CheckRefusedTextLeavesProvidersClosed(const QString& text)
{
    const ProviderPtr fresh(IOrviaDataObject::Create());
    QString configuration;
    if (fresh->Configure(text) != orvia::E_FAIL || fresh->GetConfiguration(&configuration) != orvia::E_FAIL ||
        !fresh->GetDataSourceName().isEmpty()) {
        Fail("a refused configuration opened a new provider");
    }
    IOrviaDataObject& open = g_openSource->Provider();
    orvia::Variant count;
    if (open.Configure(text) != orvia::E_FAIL || open.GetConfiguration(&configuration) != orvia::S_OK ||
        configuration != g_openSource->Text() || open.GetProperty(QStringLiteral("RecordCount"), &count) != orvia::S_OK ||
        count.Int64() != 2) {
        Fail("a refused configuration changed the source a provider reads");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    static OpenSource source;
    g_openSource = &source;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    DataSourceConfig config;
    QString error;
    const bool read = DataSourceConfig::Parse(text, &config, &error);
    if (read != error.isEmpty()) {
        Fail("a configuration %s %s a reason", read ? "read" : "refused", read ? "with" : "without");
    }
    if (!read) {
        // Only refused texts reach a provider: a text that reads would name
        // files and data sources of the fuzzer's choosing.
        CheckRefusedTextLeavesProvidersClosed(text);
        return 0;
    }
    orvia::fuzz::Note("configurations read");
    const QString formatted = config.Format();
    DataSourceConfig again;
    if (!DataSourceConfig::Parse(formatted, &again, &error)) {
        Fail("a formatted configuration does not read back");
    }
    if (again.Format() != formatted || again.filterValue != config.filterValue || again.file != config.file) {
        Fail("a configuration changes on its way through its text");
    }
    if (SqlRecordReader::IsPlainDataSourceName(config.dsn) &&
        (config.dsn.contains(QLatin1Char('=')) || config.dsn.contains(QLatin1Char(';')))) {
        Fail("a data source name with connection keywords passes as a plain name");
    }
    return 0;
}
