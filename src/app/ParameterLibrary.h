#pragma once

// CParameterLibrary: the data provider's parameter lists as the program
// hands them out: a new list for every scene (IParameterListFactory), the
// application's own list, read at start-up from
// "<config folder>/DataProvider/ApplicationParameters.xml", and new lists
// and parameters for scripts (automation::IParameterLibrary). Installed at
// start-up before the canvas is made.

#include "automation/ports/ParameterLists.h"
#include "scene/ports/ParameterList.h"

#include <memory>

namespace orvia {

namespace data {
class CParameterTable;
}

class CParameterLibrary : public automation::IParameterLibrary, public IParameterListFactory
{
public:
    CParameterLibrary();
    ~CParameterLibrary() override;

    // "ApplicationParameters.xml" in the data provider's folder.
    static QString ApplicationParametersPath();
    // Reads the application's list from `path`: a missing file leaves it
    // empty; a file that cannot be read leaves it empty and is logged.
    void LoadApplicationParameters(const QString& path);
    // The application's own table (what the data objects' parameters dialog edits).
    data::CParameterTable& ApplicationTable();

    std::shared_ptr<automation::IAutomationParameterList> ApplicationList() override;
    std::shared_ptr<automation::IAutomationParameterList> CreateList() override;
    std::shared_ptr<automation::IAutomationParameter> CreateParameter() override;
    std::shared_ptr<automation::IAutomationParameterList> SceneList(IParameterList& list) override;
    std::unique_ptr<IParameterList> Create() override;

private:
    std::shared_ptr<data::CParameterTable> m_application;
};

} // namespace orvia
