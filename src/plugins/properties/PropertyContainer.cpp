#include "plugins/properties/PropertyContainer.h"

#include "platform/archive/Archive.h"
#include "platform/text/CodePage.h"

namespace {

// The least bytes one stored namespace takes: a name length and an object tag.
constexpr uint64_t kLeastNamespaceBytes = 3;

} // namespace

CPropertyContainer::CPropertyContainer(const CPropertyContainer& other) : CObject(other)
{
    for (const auto& [name, props] : other.m_namespaces) {
        m_namespaces.emplace(name, std::make_unique<CCustProps>(*props));
    }
}

CCustProps* CPropertyContainer::Find(const QString& ns) const
{
    const auto found = m_namespaces.find(ns);
    return found == m_namespaces.end() ? nullptr : found->second.get();
}

CCustProps* CPropertyContainer::FindOrAdd(const QString& ns)
{
    std::unique_ptr<CCustProps>& props = m_namespaces[ns];
    if (!props) {
        props = std::make_unique<CCustProps>();
    }
    return props.get();
}

void CPropertyContainer::SetNamespace(const QString& ns, std::unique_ptr<CCustProps> props)
{
    if (props) {
        m_namespaces[ns] = std::move(props);
    }
}

QStringList CPropertyContainer::GetNamespaceNames() const
{
    QStringList names;
    for (const auto& entry : m_namespaces) {
        names.append(entry.first);
    }
    return names;
}

void CPropertyContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(m_namespaces.size());
        for (const auto& [name, props] : m_namespaces) {
            ar << orvia::Utf16ToCp1252(name);
            ar.WriteObject(props.get());
        }
        return;
    }
    const uint64_t left = ar.BytesLeft();
    const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastNamespaceBytes);
    std::map<QString, std::unique_ptr<CCustProps>> read;
    for (uint64_t i = 0; i < count; ++i) {
        QString name;
        ar >> name;
        if (std::unique_ptr<CCustProps> props = ar.ReadOwnedObject<CCustProps>()) {
            read[name] = std::move(props);
        }
    }
    m_namespaces = std::move(read);
}
