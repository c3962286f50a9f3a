#include "plugins/properties/PropertyManager.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/dispatch/Variant.h"
#include "plugins/properties/GuidString.h"
#include "scene/primitive/MyMapStringToOb.h"

namespace orvia::plugins {

namespace {

// The least bytes one stored index takes: the index and an empty count.
constexpr uint64_t kLeastIndexBytes = 6;

} // namespace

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
    QString key = CreateGuidString();
    while (HasContainer(key)) {
        key = CreateGuidString();
    }
    m_containers[key];
    return key;
}

QString CPropertyManager::CloneContainer(const QString& key)
{
    if (!HasContainer(key)) {
        return {};
    }
    Containers copy = CopyContainers(key);
    const QString cloned = CreateContainer();
    m_containers[cloned] = std::move(copy);
    return cloned;
}

CPropertyManager::Containers CPropertyManager::CopyContainers(const QString& key) const
{
    Containers copy;
    const auto found = m_containers.find(key);
    if (found != m_containers.end()) {
        for (const auto& [index, container] : found->second) {
            copy.emplace(index, std::make_unique<CPropertyContainer>(*container));
        }
    }
    return copy;
}

CPropertyContainer* CPropertyManager::GetContainer(const QString& key, int32_t index)
{
    const auto found = m_containers.find(key);
    if (found == m_containers.end()) {
        return nullptr;
    }
    std::unique_ptr<CPropertyContainer>& container = found->second[index];
    if (!container) {
        container = std::make_unique<CPropertyContainer>();
    }
    return container.get();
}

bool CPropertyManager::GetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                                        Variant* value) const
{
    const auto found = m_containers.find(key);
    if (found == m_containers.end()) {
        return false;
    }
    const auto container = found->second.find(index);
    if (container == found->second.end()) {
        return false;
    }
    const CCustProps* props = container->second->Find(ns);
    return props && props->GetPropertyValue(name, value);
}

bool CPropertyManager::SetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                                        const Variant& value)
{
    CPropertyContainer* container = GetContainer(key, index);
    if (!container) {
        return false;
    }
    CCustProps* props = container->FindOrAdd(ns);
    if (!props->Find(name)) {
        props->AddProperty(std::make_unique<CCustPropVal>(name, CCustPropVal::EditorTypeOf(value)));
    }
    return props->SetPropertyValue(name, value);
}

bool CPropertyManager::RemoveProperty(const QString& key, int32_t index, const QString& ns, const QString& name)
{
    const auto found = m_containers.find(key);
    if (found == m_containers.end()) {
        return false;
    }
    const auto container = found->second.find(index);
    if (container == found->second.end()) {
        return false;
    }
    CCustProps* props = container->second->Find(ns);
    return props && props->RemoveProperty(name);
}

void CPropertyManager::WriteContainer(const QString& key, CArchive& ar) const
{
    ar << kRecordVersion;
    const auto found = m_containers.find(key);
    if (found == m_containers.end()) {
        ar.WriteCount(0);
        return;
    }
    ar.WriteCount(found->second.size());
    for (const auto& [index, container] : found->second) {
        ar << index;
        container->Serialize(ar);
    }
}

CPropertyManager::Containers CPropertyManager::ReadContainers(CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    if (version > kRecordVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("property container record version %1").arg(version));
    }
    const uint64_t left = ar.BytesLeft();
    const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastIndexBytes);
    Containers read;
    for (uint64_t i = 0; i < count; ++i) {
        int32_t index = 0;
        ar >> index;
        auto container = std::make_unique<CPropertyContainer>();
        container->Serialize(ar);
        read[index] = std::move(container);
    }
    return read;
}

void CPropertyManager::Install(const QString& key, Containers containers)
{
    m_containers[key] = std::move(containers);
}

QString CPropertyManager::LoadContainer(const QString& key, CArchive& ar)
{
    Containers read = ReadContainers(ar);
    QString used = key;
    if (used.isEmpty() || HasContainer(used)) {
        used = CreateContainer();
    }
    Install(used, std::move(read));
    return used;
}

void CPropertyManager::SkipContainer(CArchive& ar)
{
    ReadContainers(ar);
}

QString CPropertyManager::ImportLegacyMap(CPrimitive* /*owner*/, std::unique_ptr<CMyMapStringToOb> map)
{
    if (!map) {
        return {};
    }
    auto container = std::make_unique<CPropertyContainer>();
    for (const QString& ns : map->GetKeys()) {
        if (const auto* props = dynamic_cast<const CCustProps*>(map->Lookup(ns))) {
            container->SetNamespace(ns, std::make_unique<CCustProps>(*props));
        }
    }
    const QString key = CreateContainer();
    m_containers[key].emplace(kObjectIndex, std::move(container));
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

} // namespace orvia::plugins
