#include "plugins/properties/PropertyContainer.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveText.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/properties/CustomProperties.h"
#include "scene/node/Node.h"
#include "scene/primitive/MyMapStringToOb.h"
#include "scene/primitive/Primitive.h"

ORVIA_IMPLEMENT_SERIAL(CPropertyContainer, CObject, 1)

namespace {

// The least bytes one stored namespace takes: a name length and an object tag.
constexpr uint64_t kLeastNamespaceBytes = 3;
// Level and channel of the container's load and save lines.
constexpr int32_t kContainerLogLevel = 1;
constexpr const char* kContainerLoadChannel = "Primitive Load";

const orvia::plugins::CCustomProperties* ContainerRegistry()
{
    return orvia::Service<orvia::plugins::CCustomProperties>();
}

bool ContainerLogging()
{
    return CLogger::Instance().IsEnabled();
}

} // namespace

CPropertyContainer::CPropertyContainer(CPrimitive* primitive, const CMyMapStringToOb* legacy)
{
    if (legacy) {
        for (const QString& ns : legacy->GetKeys()) {
            if (const auto* props = dynamic_cast<const CCustProps*>(legacy->Lookup(ns))) {
                m_namespaces[ns] = std::make_shared<CCustProps>(*props);
            }
        }
    }
    m_kind = KindOf(primitive);
    SetNameFromPrimitive(primitive);
    EnsureNamespaces(m_kind);
}

CPropertyContainer::CPropertyContainer(int32_t kind)
{
    EnsureNamespaces(kind);
    m_kind = kind;
}

CPropertyContainer::CPropertyContainer(const CPropertyContainer& other)
    : CObject(other), m_name(other.m_name), m_kind(other.m_kind), m_defaultsAdded(other.m_defaultsAdded)
{
    for (const auto& [name, props] : other.m_namespaces) {
        m_namespaces.emplace(name, std::make_shared<CCustProps>(*props));
    }
}

int32_t CPropertyContainer::KindOf(const CPrimitive* primitive)
{
    return primitive ? primitive->GetTypeId() : kNoKind;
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

std::shared_ptr<CCustProps> CPropertyContainer::Share(const QString& ns) const
{
    const auto found = m_namespaces.find(ns);
    return found == m_namespaces.end() ? nullptr : found->second;
}

CCustProps* CPropertyContainer::FindOrAdd(const QString& ns)
{
    std::shared_ptr<CCustProps>& props = m_namespaces[ns];
    if (!props) {
        props = std::make_shared<CCustProps>();
    }
    return props.get();
}

QStringList CPropertyContainer::GetNamespaceNames() const
{
    QStringList names;
    for (const auto& entry : m_namespaces) {
        names.append(entry.first);
    }
    return names;
}

void CPropertyContainer::EnsureNamespaces(int32_t kind)
{
    const orvia::plugins::CCustomProperties* registry = ContainerRegistry();
    if (kind < 0 || !registry) {
        return;
    }
    registry->ApplyDefaults(kind, *this);
    registry->ApplyDefaults(orvia::plugins::kAnyClass, *this);
    m_defaultsAdded = true;
}

bool CPropertyContainer::SetNameFromPrimitive(const CPrimitive* primitive)
{
    const CNode* node = primitive ? primitive->GetOwnerNode() : nullptr;
    if (!m_name.isEmpty() || !node) {
        return false;
    }
    m_name = node->GetNodeName();
    return true;
}

void CPropertyContainer::StoreNamespaces(CArchive& ar) const
{
    ar.WriteCount(m_namespaces.size());
    for (const auto& [name, props] : m_namespaces) {
        if (ContainerLogging()) {
            CLogger::Instance().Log(kContainerLogLevel, kContainerLoadChannel,
                                    "Writing properties for \"%s\", namespace \"%s\"", m_name.toUtf8().constData(),
                                    name.toUtf8().constData());
        }
        orvia::WriteNarrowOrWide(ar, name);
        ar.WriteObject(props.get());
    }
}

CPropertyContainer::Namespaces CPropertyContainer::LoadNamespaces(CArchive& ar, int32_t kind,
                                                                  const QString& owner) const
{
    const orvia::plugins::CCustomProperties* registry = ContainerRegistry();
    const uint64_t left = ar.BytesLeft();
    const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastNamespaceBytes);
    Namespaces read;
    for (uint64_t i = 0; i < count; ++i) {
        QString stored;
        ar >> stored;
        const QString ns = CurrentNamespaceName(stored);
        if (ContainerLogging()) {
            CLogger::Instance().Log(kContainerLogLevel, kContainerLoadChannel,
                                    "Reading properties for \"%s\", namespace \"%s\"", owner.toUtf8().constData(),
                                    ns.toUtf8().constData());
        }
        std::shared_ptr<CCustProps> props = ar.ReadOwnedObject<CCustProps>();
        if (!props) {
            continue;
        }
        if (registry) {
            const int32_t before = props->GetCount();
            registry->AddMissingProperties(ns, kind, *props);
            registry->AddMissingProperties(ns, orvia::plugins::kAnyClass, *props);
            const int32_t added = props->GetCount() - before;
            if (added > 0 && ContainerLogging()) {
                CLogger::Instance().Log(kContainerLogLevel, kContainerLoadChannel,
                                        "Updated \"%s\" with %d new properties in \"%s\"", owner.toUtf8().constData(),
                                        added, ns.toUtf8().constData());
            }
        }
        read[ns] = std::move(props);
    }
    return read;
}

void CPropertyContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!m_markedForSaving) {
            return;
        }
        ar << kStoredVersion;
        orvia::WriteNarrowOrWide(ar, m_name);
        ar << m_kind;
        StoreNamespaces(ar);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kStoredVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("property container version %1").arg(version));
    }
    QString name;
    int32_t kind = kNoKind;
    ar >> name >> kind;
    Namespaces read = LoadNamespaces(ar, kind, name);
    m_namespaces = std::move(read);
    m_name = name;
    m_kind = kind;
}
