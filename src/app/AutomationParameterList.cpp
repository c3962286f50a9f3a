#include "app/AutomationParameterList.h"

#include "objects2d/data/params/ParameterTable.h"
#include "platform/log/Logger.h"

#include <utility>
#include <vector>

namespace orvia {

namespace {

using ParameterEntries = std::vector<std::pair<QString, QString>>;

// Another list's parameters, read before this one changes (it may be the
// same table).
ParameterEntries ParameterListEntries(const automation::IAutomationParameterList& list)
{
    ParameterEntries entries;
    const int32_t count = list.Count();
    for (int32_t i = 0; i < count; ++i) {
        QString key;
        if (list.KeyAt(i, &key))
            entries.emplace_back(key, list.ValueAt(i));
    }
    return entries;
}

void LogParameterFileError(const char* what, const QString& path, const QString& error)
{
    CLogger::Instance().Log(7, "KOVA", "Parameter list could not %s \"%s\": %s", what, path.toUtf8().constData(),
                            error.toUtf8().constData());
}

} // namespace

CAutomationParameterList::CAutomationParameterList(std::shared_ptr<data::CParameterTable> table)
    : m_table(std::move(table))
{
}

CAutomationParameterList::~CAutomationParameterList() = default;

int32_t CAutomationParameterList::Count() const
{
    return m_table->Count();
}

bool CAutomationParameterList::AddParameter(const QString& key, const QString& value)
{
    return m_table->Add(key, value);
}

void CAutomationParameterList::DeleteParameter(const QString& key)
{
    m_table->Remove(key);
}

bool CAutomationParameterList::Exists(const QString& key) const
{
    return m_table->Exists(key);
}

QString CAutomationParameterList::GetParameter(const QString& key) const
{
    return m_table->Value(key);
}

bool CAutomationParameterList::SetParameter(const QString& key, const QString& value)
{
    return m_table->Set(key, value);
}

QString CAutomationParameterList::ToXml() const
{
    return m_table->ToXml();
}

bool CAutomationParameterList::FromXml(const QString& xml)
{
    QString error;
    if (m_table->ReadXml(xml, &error))
        return true;
    CLogger::Instance().Log(7, "KOVA", "Parameter list refused its XML text: %s", error.toUtf8().constData());
    return false;
}

bool CAutomationParameterList::SaveToXmlFile(const QString& path) const
{
    QString error;
    if (m_table->SaveToFile(path, &error))
        return true;
    LogParameterFileError("write", path, error);
    return false;
}

bool CAutomationParameterList::LoadFromXmlFile(const QString& path)
{
    QString error;
    if (m_table->LoadFromFile(path, &error))
        return true;
    LogParameterFileError("read", path, error);
    return false;
}

bool CAutomationParameterList::KeyAt(int32_t index, QString* key) const
{
    data::CParameterTable::Entry entry;
    if (!m_table->At(index, &entry))
        return false;
    *key = entry.first;
    return true;
}

QString CAutomationParameterList::ValueAt(int32_t index) const
{
    data::CParameterTable::Entry entry;
    return m_table->At(index, &entry) ? entry.second : QString();
}

QString CAutomationParameterList::ExecuteXml(const QString& xml)
{
    return m_table->ExecuteXml(xml);
}

void CAutomationParameterList::AddItem(const automation::IAutomationParameter& parameter)
{
    m_table->Add(parameter.Name(), parameter.Value());
}

void CAutomationParameterList::GetItem(const QString& key, automation::IAutomationParameter& parameter) const
{
    if (!m_table->Exists(key))
        return;
    parameter.SetName(key);
    parameter.SetValue(m_table->Value(key));
}

void CAutomationParameterList::AddRange(const automation::IAutomationParameterList& other)
{
    for (const auto& [key, value] : ParameterListEntries(other))
        m_table->Add(key, value);
}

void CAutomationParameterList::SetRange(const automation::IAutomationParameterList& other)
{
    for (const auto& [key, value] : ParameterListEntries(other))
        m_table->Set(key, value);
}

void CAutomationParameterList::RemoveRange(const automation::IAutomationParameterList& other)
{
    for (const auto& entry : ParameterListEntries(other))
        m_table->Remove(entry.first);
}

void CAutomationParameterList::RemoveRangeByKeys(const QStringList& keys)
{
    for (const QString& key : keys)
        m_table->Remove(key);
}

void CAutomationParameterList::GetRange(const QStringList& keys, automation::IAutomationParameterList& into) const
{
    for (const QString& key : keys) {
        if (m_table->Exists(key))
            into.AddParameter(key, m_table->Value(key));
    }
}

} // namespace orvia
