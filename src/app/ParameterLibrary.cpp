#include "app/ParameterLibrary.h"

#include "app/AutomationParameter.h"
#include "app/AutomationParameterList.h"
#include "objects2d/data/params/ParameterTable.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"

#include <QFileInfo>

namespace orvia {

CParameterLibrary::CParameterLibrary() : m_application(std::make_shared<data::CParameterTable>()) {}

CParameterLibrary::~CParameterLibrary() = default;

QString CParameterLibrary::ApplicationParametersPath()
{
    return QString::fromStdString(orvia::ServiceOrDefault<PathService>().ConfigFolder()) +
           QStringLiteral("/DataProvider/ApplicationParameters.xml");
}

data::CParameterTable& CParameterLibrary::ApplicationTable()
{
    return *m_application;
}

void CParameterLibrary::LoadApplicationParameters(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        CLogger::Instance().Log(1, "Main", "No application parameters file \"%s\"", path.toUtf8().constData());
        return;
    }
    QString error;
    if (!m_application->LoadFromFile(path, &error)) {
        m_application->Clear();
        CLogger::Instance().Log(7, "Main", "Could not read the application parameters \"%s\": %s",
                                path.toUtf8().constData(), error.toUtf8().constData());
        return;
    }
    CLogger::Instance().Log(1, "Main", "Application parameters: %d from \"%s\"", m_application->Count(),
                            path.toUtf8().constData());
}

std::shared_ptr<automation::IAutomationParameterList> CParameterLibrary::ApplicationList()
{
    return std::make_shared<CAutomationParameterList>(m_application);
}

std::shared_ptr<automation::IAutomationParameterList> CParameterLibrary::CreateList()
{
    return std::make_shared<CAutomationParameterList>(std::make_shared<data::CParameterTable>());
}

std::shared_ptr<automation::IAutomationParameter> CParameterLibrary::CreateParameter()
{
    return std::make_shared<CAutomationParameter>();
}

std::shared_ptr<automation::IAutomationParameterList> CParameterLibrary::SceneList(IParameterList& list)
{
    auto* table = dynamic_cast<data::CParameterTable*>(&list);
    if (!table)
        return nullptr;
    // Not owned: the scene keeps its table, and the caller reaches the list
    // only while the scene lives.
    return std::make_shared<CAutomationParameterList>(std::shared_ptr<data::CParameterTable>(std::shared_ptr<void>(), table));
}

std::unique_ptr<IParameterList> CParameterLibrary::Create()
{
    return std::make_unique<data::CParameterTable>();
}

} // namespace orvia
