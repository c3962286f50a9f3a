#include "app/DataProviderAutomation.h"

#include "events/kinds/DataCommand.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "objects2d/data/OrviaDataObject.h"

namespace orvia {

namespace {

const QString kCsvType = QStringLiteral("csv");
const QString kXmlType = QStringLiteral("xml");
const QString kOdbcType = QStringLiteral("odbc");

QString VariantText(const Variant& value)
{
    QString text;
    return Succeeded(value.ChangeTypeToString(&text)) ? text : QString();
}

bool NameIs(const QString& name, const char* expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

} // namespace

void CDataProviderAutomation::Bind(DataObjectPrimitive* object)
{
    if (object == m_object) {
        return;
    }
    m_object = object;
    m_config = DataSourceConfig();
    ::IOrviaDataObject* provider = object ? object->GetDataObject(false) : nullptr;
    QString text;
    QString error;
    if (provider && Succeeded(provider->GetConfiguration(&text))) {
        DataSourceConfig::Parse(text, &m_config, &error);
    }
}

void CDataProviderAutomation::SetProviderType(const QString& type)
{
    const QString name = type.trimmed().toLower();
    m_config.kind = name == kCsvType    ? DataSourceConfig::Kind::Csv
                    : name == kXmlType  ? DataSourceConfig::Kind::Xml
                    : name == kOdbcType ? DataSourceConfig::Kind::Odbc
                                        : DataSourceConfig::Kind::None;
}

QString* CDataProviderAutomation::ProviderField(const QString& name)
{
    if (NameIs(name, "File")) {
        return &m_config.file;
    }
    if (NameIs(name, "Record")) {
        return &m_config.record;
    }
    if (NameIs(name, "DSN")) {
        return &m_config.dsn;
    }
    if (NameIs(name, "Table")) {
        return &m_config.table;
    }
    if (NameIs(name, "Name")) {
        return &m_config.name;
    }
    return nullptr;
}

QString* CDataProviderAutomation::FilterField(const QString& name)
{
    if (NameIs(name, "Column")) {
        return &m_config.filterColumn;
    }
    if (NameIs(name, "Value")) {
        return &m_config.filterValue;
    }
    return nullptr;
}

void CDataProviderAutomation::GetProviderProperty(const QString& name, Variant* value)
{
    if (NameIs(name, "Columns")) {
        *value = Variant::FromString(m_config.columns.join(QLatin1Char(',')));
    } else if (const QString* field = ProviderField(name)) {
        *value = Variant::FromString(*field);
    }
}

void CDataProviderAutomation::SetProviderProperty(const QString& name, const Variant& value)
{
    const QString text = VariantText(value);
    if (NameIs(name, "Columns")) {
        m_config.columns = text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    } else if (QString* field = ProviderField(name)) {
        *field = text;
    }
}

void CDataProviderAutomation::GetFilterProperty(const QString& name, Variant* value)
{
    if (const QString* field = FilterField(name)) {
        *value = Variant::FromString(*field);
    }
}

void CDataProviderAutomation::SetFilterProperty(const QString& name, const Variant& value)
{
    if (QString* field = FilterField(name)) {
        *field = VariantText(value);
    }
}

void CDataProviderAutomation::GetBindingProperty(const QString&, Variant*) {}

void CDataProviderAutomation::SetBindingProperty(const QString&, const Variant&) {}

HRESULT CDataProviderAutomation::Open()
{
    // The configuration was checked when it was given out (GetConfiguration).
    return S_OK;
}

HRESULT CDataProviderAutomation::Close()
{
    ::IOrviaDataObject* provider = m_object ? m_object->GetDataObject(false) : nullptr;
    if (!provider) {
        return E_POINTER;
    }
    DataCommand stop;
    stop.SetAt(0, ::IOrviaDataObject::kStopRepeat);
    return provider->ExecuteCommand(stop.GetPacked(), 0);
}

HRESULT CDataProviderAutomation::GetConfiguration(QString* configuration)
{
    // Only a complete configuration is given out (and so stored).
    DataSourceConfig checked;
    QString error;
    const QString text = m_config.Format();
    if (!DataSourceConfig::Parse(text, &checked, &error)) {
        return E_FAIL;
    }
    *configuration = text;
    return S_OK;
}

HRESULT CDataProviderAutomation::OpenWithConfiguration(const QString& configuration)
{
    ::IOrviaDataObject* provider = m_object ? m_object->GetDataObject(true) : nullptr;
    if (!provider) {
        return E_POINTER;
    }
    const HRESULT result = provider->Configure(configuration);
    if (Succeeded(result)) {
        m_object->StoreConfiguration();
    }
    return result;
}

} // namespace orvia
