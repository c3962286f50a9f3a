#include "app/DataObjectAutomation.h"

#include "objects2d/data/DataObjectPrimitive.h"
#include "scene/primitive/Primitive.h"

namespace orvia {

automation::IDataObjectElement* CDataObjectAutomation::Find(CPrimitive& primitive)
{
    m_object = dynamic_cast<DataObjectPrimitive*>(&primitive);
    m_provider.Bind(m_object);
    return m_object ? this : nullptr;
}

automation::IOrviaDataObject* CDataObjectAutomation::GetProvider(bool create)
{
    if (!m_object || (!m_object->GetDataObject(false) && (!create || !m_object->GetDataObject(true)))) {
        return nullptr;
    }
    return &m_provider;
}

void CDataObjectAutomation::StoreProviderConfiguration(automation::IOrviaDataObject&, const QString& configuration)
{
    if (m_object) {
        m_object->SetPropertyValue(QString(), QStringLiteral("_Configuration"), Variant::FromString(configuration), -1);
    }
}

bool CDataObjectAutomation::Preview(bool force)
{
    return m_object && m_object->Preview(force);
}

bool CDataObjectAutomation::GetPreviewOnRead() const
{
    return m_object && m_object->GetPreviewOnRead();
}

void CDataObjectAutomation::SetPreviewOnRead(bool on)
{
    if (m_object) {
        m_object->SetPreviewOnRead(on);
    }
}

} // namespace orvia
