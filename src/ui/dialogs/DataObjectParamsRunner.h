#pragma once

// CDataObjectParamsRunner: the data objects' parameters dialog
// (CDataObjectParamsDlg) on a scene's message parameters and the
// application's own table (views::IDataObjectParameters), which it saves to
// the application's parameters file. Installed at start-up with the
// application's parameter library. User-interface thread only.

#include "views/ports/DataObjectParameters.h"

#include <QString>

namespace orvia::data {
class CParameterTable;
}

namespace orvia::ui {

class CDataObjectParamsRunner : public views::IDataObjectParameters
{
public:
    CDataObjectParamsRunner(data::CParameterTable& application, QString applicationFile);

    bool EditParameters(IParameterList& sceneList, QWidget* parent) override;
    bool SaveApplicationParameters(QString* file) override;

private:
    data::CParameterTable& m_application;
    QString m_applicationFile;
};

} // namespace orvia::ui
