#include "ui/dialogs/DataObjectParamsRunner.h"

#include "objects2d/data/params/ParameterTable.h"
#include "platform/log/Logger.h"
#include "ui/dialogs/DataObjectParamsDlg.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace orvia::ui {

namespace {

// A table of the entries; false (the table unusable) when one is refused.
bool FillParamsTable(const CDataObjectParamsDlg::Entries& entries, data::CParameterTable& table)
{
    table.Clear();
    for (const auto& [key, value] : entries) {
        if (!table.Add(key, value))
            return false;
    }
    return true;
}

} // namespace

CDataObjectParamsRunner::CDataObjectParamsRunner(data::CParameterTable& application, QString applicationFile)
    : m_application(application), m_applicationFile(std::move(applicationFile))
{
}

bool CDataObjectParamsRunner::EditParameters(IParameterList& sceneList, QWidget* parent)
{
    CDataObjectParamsDlg::Entries message;
    QString error;
    if (!data::ReadParameterEntries(sceneList.ToXml(), &message, &error))
        CLogger::Instance().Log(7, "Main", "The message parameters could not be read: %s", error.toUtf8().constData());
    CDataObjectParamsDlg dialog(message, m_application.Entries(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Both tables are checked before either changes.
    data::CParameterTable edited;
    data::CParameterTable application;
    if (!FillParamsTable(dialog.MessageEntries(), edited) || !FillParamsTable(dialog.ApplicationEntries(), application))
        return false;
    if (!sceneList.FromXml(edited.ToXml()))
        return false;
    m_application = std::move(application);
    return true;
}

bool CDataObjectParamsRunner::SaveApplicationParameters(QString* file)
{
    if (file)
        *file = m_applicationFile;
    QDir().mkpath(QFileInfo(m_applicationFile).absolutePath());
    QString error;
    if (m_application.SaveToFile(m_applicationFile, &error))
        return true;
    CLogger::Instance().Log(7, "Main", "%s", error.toUtf8().constData());
    return false;
}

} // namespace orvia::ui
