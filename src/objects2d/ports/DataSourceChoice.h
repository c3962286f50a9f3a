#pragma once

// IDataSourceSetup: the step of a data provider's Open in which the
// operator says what it reads: a CSV file, an XML file (and the element of
// one record) or a data source name of unixODBC's odbc.ini (and its table).
// The provider hands over its present configuration and reads the source
// chosen; the user interface installs the service. Unattended (no display,
// automation, prompts suppressed) it answers as Cancel does.
//
// Implemented by: the data source dialog of the user interface.

struct DataSourceConfig;

namespace orvia {

class IDataSourceSetup
{
public:
    virtual ~IDataSourceSetup() = default;
    // Shows `config` (kind None: nothing configured yet) for the operator
    // to change; true with the choice in `config`, false when the operator
    // cancelled (then `config` is left as it was).
    virtual bool ChooseDataSource(DataSourceConfig* config) = 0;
};

} // namespace orvia
