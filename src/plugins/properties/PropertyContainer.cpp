#include "plugins/properties/PropertyContainer.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/codepages/CodePage.h"

ORVIA_IMPLEMENT_SERIAL(CPropertyContainer, CObject, 1)

namespace {

// The least bytes one stored namespace takes: a name length and an object tag.
constexpr uint64_t kLeastNamespaceBytes = 3;

} // namespace

CPropertyContainer::CPropertyContainer(const CPropertyContainer& other)
    : CObject(other), m_name(other.m_name), m_kind(other.m_kind)
{
    for (const auto& [name, props] : other.m_namespaces) {
        m_namespaces.emplace(name, std::make_unique<CCustProps>(*props));
    }
}

QString CPropertyContainer::CurrentNamespaceName(const QString& stored)
{
    if (stored == QStringLiteral("ITV Properties")) {
        return QString::fromLatin1(kItvNamespace);
    }
    if (stored == QStringLiteral("Pelmar.Orvia.v4.5::Internal Properties")) {
        return QString::fromLatin1(kInternalNamespace);
    }
    return stored;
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

void CPropertyContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kStoredVersion << orvia::Utf16ToCp1252(m_name) << m_kind;
        ar.WriteCount(m_namespaces.size());
        for (const auto& [name, props] : m_namespaces) {
            ar << orvia::Utf16ToCp1252(name);
            ar.WriteObject(props.get());
        }
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kStoredVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("property container version %1").arg(version));
    }
    QString name;
    int32_t kind = -1;
    ar >> name >> kind;
    const uint64_t left = ar.BytesLeft();
    const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastNamespaceBytes);
    std::map<QString, std::unique_ptr<CCustProps>> read;
    for (uint64_t i = 0; i < count; ++i) {
        QString ns;
        ar >> ns;
        if (std::unique_ptr<CCustProps> props = ar.ReadOwnedObject<CCustProps>()) {
            read[CurrentNamespaceName(ns)] = std::move(props);
        }
    }
    m_namespaces = std::move(read);
    m_name = name;
    m_kind = kind;
}
