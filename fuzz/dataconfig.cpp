// Fuzz target: the configuration text of a data provider, as a message's
// data object stores it ("_Configuration").
//
// Checked besides crashes, hangs and over-allocation:
// - a text is read exactly when no reason is given;
// - a read configuration formats to a text that reads back to the same
//   configuration, and formats again to the same text;
// - a data source name that could carry connection keywords is never
//   taken for a plain name.

#include "FuzzSupport.h"

#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/SqlRecordReader.h"

#include <cstdint>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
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
