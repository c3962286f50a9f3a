#include "plugins/properties/PropertyManager.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/codepages/CodePage.h"
#include "plugins/properties/GuidString.h"
#include "scene/primitive/MyMapStringToOb.h"

namespace orvia::plugins {

namespace {

// The least bytes one stored container takes: a key length and an object tag.
constexpr uint64_t kLeastContainerBytes = 3;

std::unique_ptr<CPropertyContainer> ReadContainerRecord(CArchive& ar)
{
    auto container = std::make_unique<CPropertyContainer>();
    container->Serialize(ar);
    return container;
}

} // namespace

CPropertyContainer* CPropertyManager::Find(const QString& key) const
{
    const auto found = m_containers.find(key);
    return found == m_containers.end() ? nullptr : found->second.get();
}

void CPropertyManager::RemoveContainer(const QString& key, uint32_t /*flags*/)
{
    m_containers.erase(key);
}

bool CPropertyManager::HasContainer(const QString& key) const
{
    return m_containers.count(key) != 0;
}

QString CPropertyManager::CreateContainer()
{
    // One look into the map a key: a large message makes a container for
    // each of its primitives as it loads.
    for (;;) {
        QString key = CreateGuidString();
        const auto [entry, made] = m_containers.try_emplace(key);
        if (made) {
            entry->second = std::make_unique<CPropertyContainer>();
            return key;
        }
    }
}

QString CPropertyManager::CloneContainer(const QString& key)
{
    const CPropertyContainer* source = Find(key);
    if (!source) {
        return {};
    }
    auto copy = std::make_unique<CPropertyContainer>(*source);
    const QString cloned = CreateContainer();
    m_containers[cloned] = std::move(copy);
    return cloned;
}

CPropertyContainer* CPropertyManager::GetContainer(const QString& key, int32_t /*index*/)
{
    return Find(key);
}

bool CPropertyManager::GetPropertyValue(const QString& key, int32_t /*index*/, const QString& ns, const QString& name,
                                        Variant* value) const
{
    const CPropertyContainer* container = Find(key);
    const CCustProps* props = container ? container->Find(ns) : nullptr;
    return props && props->GetPropertyValue(name, value);
}

bool CPropertyManager::SetPropertyValue(const QString& key, int32_t /*index*/, const QString& ns, const QString& name,
                                        const Variant& value)
{
    CPropertyContainer* container = Find(key);
    if (!container) {
        return false;
    }
    CCustProps* props = container->FindOrAdd(ns);
    if (!props->Find(name)) {
        props->AddProperty(std::make_unique<CCustPropVal>(name, CCustPropVal::EditorTypeOf(value)));
    }
    return props->SetPropertyValue(name, value);
}

bool CPropertyManager::RemoveProperty(const QString& key, int32_t /*index*/, const QString& ns, const QString& name)
{
    const CPropertyContainer* container = Find(key);
    CCustProps* props = container ? container->Find(ns) : nullptr;
    return props && props->RemoveProperty(name);
}

void CPropertyManager::StoreContainer(const QString& key, CArchive& ar)
{
    if (CPropertyContainer* container = Find(key)) {
        container->Serialize(ar);
        return;
    }
    CPropertyContainer().Serialize(ar);
}

void CPropertyManager::Install(const QString& key, std::unique_ptr<CPropertyContainer> container)
{
    if (container) {
        m_containers[key] = std::move(container);
    }
}

QString CPropertyManager::LoadContainer(const QString& key, CArchive& ar)
{
    std::unique_ptr<CPropertyContainer> read = ReadContainerRecord(ar);
    QString used = key;
    if (used.isEmpty() || HasContainer(used)) {
        used = CreateContainer();
    }
    Install(used, std::move(read));
    return used;
}

void CPropertyManager::SkipContainer(CArchive& ar)
{
    ReadContainerRecord(ar);
}

QString CPropertyManager::ImportLegacyMap(CPrimitive* /*owner*/, std::unique_ptr<CMyMapStringToOb> map)
{
    if (!map) {
        return {};
    }
    auto container = std::make_unique<CPropertyContainer>();
    container->SetKind(map->GetKind());
    for (const QString& ns : map->GetKeys()) {
        if (const auto* props = dynamic_cast<const CCustProps*>(map->Lookup(ns))) {
            container->SetNamespace(ns, std::make_unique<CCustProps>(*props));
        }
    }
    const QString key = CreateContainer();
    Install(key, std::move(container));
    return key;
}

QStringList CPropertyManager::GetKeys() const
{
    QStringList keys;
    for (const auto& entry : m_containers) {
        keys.append(entry.first);
    }
    return keys;
}

void CPropertyManager::WriteStream(CArchive& ar) const
{
    ar << kStreamVersion;
    ar.WriteCount(m_containers.size());
    for (const auto& [key, container] : m_containers) {
        ar << Utf16ToCp1252(key);
        ar.WriteObject(container.get());
    }
}

CPropertyManager::Containers CPropertyManager::ReadStream(CArchive& ar)
{
    try {
        uint32_t version = 0;
        ar >> version;
        if (version > kStreamVersion) {
            throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                    QStringLiteral("property manager version %1").arg(version));
        }
        const uint64_t left = ar.BytesLeft();
        const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastContainerBytes);
        Containers read;
        for (uint64_t i = 0; i < count; ++i) {
            QString key;
            ar >> key;
            if (std::unique_ptr<CPropertyContainer> container = ar.ReadOwnedObject<CPropertyContainer>()) {
                read[key] = std::move(container);
            }
        }
        return read;
    } catch (const CArchiveException& error) {
        CLogger::Instance().Log(15, "Main", "Archive Exception %d reading KOVAlet Properties", error.m_cause);
        throw;
    }
}

} // namespace orvia::plugins
