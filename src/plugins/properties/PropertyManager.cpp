#include "plugins/properties/PropertyManager.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveText.h"
#include "platform/archive/Exception.h"
#include "platform/archive/File.h"
#include "platform/archive/MemFile.h"
#include "platform/archive/SerializedRecord.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "document/TimelineDoc.h"
#include "document/message/CustomPrimitive.h"
#include "document/message/CustomPrimitiveArray.h"
#include "plugins/properties/GuidString.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"
#include "scene/primitive/MyMapStringToOb.h"
#include "scene/primitive/Primitive.h"

#include <optional>
#include <span>
#include <vector>

namespace orvia::plugins {

namespace {

// The least bytes one stored container takes: a key length and an object tag.
constexpr uint64_t kLeastContainerBytes = 3;
// The name of the block's record behind the message.
constexpr const char* kManagerBlockGuid = "{8EED37CC-ECFF-4160-BA1B-EDD312DB33D2}";
constexpr const char* kManagerLoadChannel = "Primitive Load";
constexpr int32_t kWrittenLevel = 1;
constexpr int32_t kSkippedLevel = 3;
constexpr int32_t kFailureLevel = 15;

std::unique_ptr<CPropertyContainer> ReadContainerRecord(CArchive& ar)
{
    auto container = std::make_unique<CPropertyContainer>();
    container->Serialize(ar);
    return container;
}

bool ManagerLogging()
{
    return CLogger::Instance().IsEnabled();
}

const CSceneGraph* SceneOrCanvas(const CSceneGraph* scene)
{
    if (scene) {
        return scene;
    }
    ISceneDocument* document = Service<ISceneDocument>();
    return document ? document->GetCurrentScene() : nullptr;
}

} // namespace

CPropertyManager::CPropertyManager() : m_liveness(std::make_shared<int>(0)) {}

CPropertyManager::~CPropertyManager()
{
    m_liveness.reset();
    RemoveAll();
}

CPropertyContainer* CPropertyManager::Find(const QString& key) const
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    const auto found = m_containers.find(key);
    return found == m_containers.end() ? nullptr : found->second.get();
}

QString CPropertyManager::FreshKey() const
{
    for (;;) {
        QString key = CreateGuidString();
        if (m_containers.count(key) == 0) {
            return key;
        }
    }
}

QString CPropertyManager::AddContainer(std::unique_ptr<CPropertyContainer> container, const QString* wantedKey)
{
    if (!container) {
        return {};
    }
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    QString key;
    if (wantedKey && !wantedKey->isEmpty()) {
        const auto held = m_containers.find(*wantedKey);
        if (held == m_containers.end() || held->second.get() == container.get()
            || container->GetKey() == *wantedKey) {
            key = *wantedKey;
        }
    }
    if (key.isEmpty()) {
        key = FreshKey();
    }
    container->SetKey(key);
    m_containers[key] = std::move(container);
    return key;
}

void CPropertyManager::RemoveContainer(const QString& key, uint32_t /*flags*/)
{
    std::unique_ptr<CPropertyContainer> removed;
    {
        std::lock_guard<std::recursive_mutex> hold(m_containersLock);
        const auto found = m_containers.find(key);
        if (found == m_containers.end()) {
            return;
        }
        removed = std::move(found->second);
        m_containers.erase(found);
    }
    // Its namespaces go now, unless a script holds one.
    removed->ReleaseNamespaces();
}

void CPropertyManager::RemoveAll()
{
    Containers removed;
    {
        std::lock_guard<std::recursive_mutex> hold(m_containersLock);
        removed.swap(m_containers);
    }
    for (auto& entry : removed) {
        entry.second->ReleaseNamespaces();
    }
}

bool CPropertyManager::HasContainer(const QString& key) const
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    return m_containers.count(key) != 0;
}

QString CPropertyManager::CreateContainer()
{
    return AddContainer(std::make_unique<CPropertyContainer>(), nullptr);
}

QString CPropertyManager::CreateContainer(int32_t kind)
{
    return AddContainer(std::make_unique<CPropertyContainer>(kind), nullptr);
}

QString CPropertyManager::CreateContainerForPrimitive(CPrimitive* primitive)
{
    return CreateContainerForPrimitive(primitive, nullptr);
}

QString CPropertyManager::CreateContainerForPrimitive(CPrimitive* primitive, const CMyMapStringToOb* legacy)
{
    return AddContainer(std::make_unique<CPropertyContainer>(primitive, legacy), nullptr);
}

QString CPropertyManager::CloneContainer(const QString& key)
{
    return CloneContainer(key, nullptr);
}

QString CPropertyManager::CloneContainer(const QString& key, const QString* wantedKey)
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    const CPropertyContainer* source = Find(key);
    if (!source) {
        return {};
    }
    return AddContainer(std::make_unique<CPropertyContainer>(*source), wantedKey);
}

CPropertyContainer* CPropertyManager::GetContainer(const QString& key, int32_t /*index*/)
{
    return Find(key);
}

CCustProps* CPropertyManager::FindNamespace(const QString& ns, int32_t kind) const
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    for (const auto& entry : m_containers) {
        if (entry.second->GetKind() == kind) {
            return entry.second->Find(ns);
        }
    }
    return nullptr;
}

bool CPropertyManager::GetPropertyValue(const QString& key, int32_t /*index*/, const QString& ns, const QString& name,
                                        Variant* value) const
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    const CPropertyContainer* container = Find(key);
    const CCustProps* props = container ? container->Find(ns) : nullptr;
    return props && props->GetPropertyValue(name, value);
}

bool CPropertyManager::SetPropertyValue(const QString& key, int32_t /*index*/, const QString& ns, const QString& name,
                                        const Variant& value)
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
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
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    const CPropertyContainer* container = Find(key);
    CCustProps* props = container ? container->Find(ns) : nullptr;
    return props && props->RemoveProperty(name);
}

void CPropertyManager::StoreContainer(const QString& key, CArchive& ar)
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    if (CPropertyContainer* container = Find(key)) {
        container->Serialize(ar);
        return;
    }
    CPropertyContainer().Serialize(ar);
}

QString CPropertyManager::ReadContainer(const QString& key, CArchive& ar)
{
    std::unique_ptr<CPropertyContainer> read = ReadContainerRecord(ar);
    // A key already held (a pasted copy beside its original) takes a fresh one.
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    const bool free = !key.isEmpty() && m_containers.count(key) == 0;
    return AddContainer(std::move(read), free ? &key : nullptr);
}

QString CPropertyManager::LoadContainer(const QString& key, CArchive& ar)
{
    return ReadContainer(key, ar);
}

void CPropertyManager::SkipContainer(CArchive& ar)
{
    ReadContainerRecord(ar);
}

QString CPropertyManager::ImportLegacyMap(CPrimitive* owner, std::unique_ptr<CMyMapStringToOb> map)
{
    if (!map) {
        return {};
    }
    const QString key = CreateContainerForPrimitive(owner, map.get());
    // The map's kind stands when the object reports none of its own.
    if (CPropertyContainer* container = Find(key); container && !owner) {
        container->SetKind(map->GetKind());
        container->EnsureNamespaces(map->GetKind());
    }
    return key;
}

QStringList CPropertyManager::GetKeys() const
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    QStringList keys;
    for (const auto& entry : m_containers) {
        keys.append(entry.first);
    }
    return keys;
}

int32_t CPropertyManager::GetKeyCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    return static_cast<int32_t>(m_containers.size());
}

void CPropertyManager::InstallCopies(const Containers& containers)
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    for (const auto& [key, container] : containers) {
        auto copy = std::make_unique<CPropertyContainer>(*container);
        copy->SetKey(key);
        m_containers[key] = std::move(copy);
    }
}

CPropertyManager::Containers CPropertyManager::CopyContainers() const
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    Containers copies;
    for (const auto& [key, container] : m_containers) {
        copies[key] = std::make_unique<CPropertyContainer>(*container);
    }
    return copies;
}

bool CPropertyManager::CollectPrimitivesByKey(PrimitivesByKey* primitives, const CSceneGraph* scene)
{
    const CSceneGraph* walked = SceneOrCanvas(scene);
    if (!walked || !primitives) {
        return false;
    }
    for (CNode* node = walked->GetNextNode(nullptr); node; node = walked->GetNextNode(node)) {
        if (CPrimitive* primitive = node->GetPrimitive()) {
            primitive->RegisterByKey(primitives);
        }
    }
    // The canvas document's custom objects keep their containers with the
    // scene it edits, beside its nodes.
    CTimelineDoc* canvas = Service<CTimelineDoc>();
    if (canvas && canvas->GetCurrentScene() == walked) {
        for (const auto& object : canvas->GetCustomPrimitives().GetObjects()) {
            if (object) {
                object->RegisterByKey(primitives);
            }
        }
    }
    return true;
}

void CPropertyManager::RefreshPrimitives(const CSceneGraph* scene)
{
    if (GetKeyCount() == 0) {
        return;
    }
    PrimitivesByKey primitives;
    CollectPrimitivesByKey(&primitives, scene);
    const CPrimitive* previous = nullptr;
    for (const auto& entry : primitives) {
        if (entry.second != previous) {
            entry.second->Refresh();
        }
        previous = entry.second;
    }
}

void CPropertyManager::SettleContainers()
{
    for (auto& entry : m_containers) {
        entry.second->EnsureNamespaces(entry.second->GetKind());
        entry.second->SetMarkedForSaving(true);
    }
}

void CPropertyManager::StoreStream(CArchive& ar, const CSceneGraph* scene)
{
    PrimitivesByKey primitives;
    const bool sceneSeen = CollectPrimitivesByKey(&primitives, scene);
    uint64_t written = 0;
    for (auto& [key, container] : m_containers) {
        const auto carrier = primitives.find(key);
        container->SetMarkedForSaving(!sceneSeen || carrier != primitives.end());
        if (carrier != primitives.end()) {
            container->SetNameFromPrimitive(carrier->second);
        }
        written += container->IsMarkedForSaving() ? 1 : 0;
    }
    ar << kStreamVersion;
    ar.WriteCount(written);
    if (written == 0) {
        return;
    }
    for (const auto& [key, container] : m_containers) {
        const bool marked = container->IsMarkedForSaving();
        if (ManagerLogging()) {
            CLogger::Instance().Log(marked ? kWrittenLevel : kSkippedLevel, kManagerLoadChannel,
                                    "%s properties for \"%s\" %s (%d namespaces)",
                                    marked ? "Serializing" : "NOT serializing", container->GetName().toUtf8().constData(),
                                    key.toUtf8().constData(), container->GetNamespaceCount());
        }
        if (marked) {
            WriteNarrowOrWide(ar, key);
            ar.WriteObject(container.get());
        }
    }
}

void CPropertyManager::ReadEntry(CArchive& ar)
{
    if (ManagerLogging()) {
        CLogger::Instance().Log(kWrittenLevel, kManagerLoadChannel, "%s", "");
    }
    QString key;
    ar >> key;
    try {
        std::unique_ptr<CPropertyContainer> container = ar.ReadOwnedObject<CPropertyContainer>();
        if (!container) {
            return;
        }
        if (ManagerLogging()) {
            CLogger::Instance().Log(kWrittenLevel, kManagerLoadChannel,
                                    "=>Serialized above properties for \"%s\" %s (%d namespaces)",
                                    container->GetName().toUtf8().constData(), key.toUtf8().constData(),
                                    container->GetNamespaceCount());
        }
        container->SetKey(key);
        m_containers[key] = std::move(container);
    } catch (const CArchiveException& error) {
        CLogger::Instance().Log(kFailureLevel, "Main", "CArchiveException %d reading property container %s",
                                error.m_cause, key.toUtf8().constData());
        throw;
    } catch (const CException&) {
        CLogger::Instance().Log(kFailureLevel, "Main", "CException reading property container %s",
                                key.toUtf8().constData());
        throw;
    }
}

void CPropertyManager::LoadStream(CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    if (version > kStreamVersion) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("property manager version %1").arg(version));
    }
    const uint64_t left = ar.BytesLeft();
    const uint64_t count = ar.ReadCount(left == UINT64_MAX ? UINT32_MAX : left / kLeastContainerBytes);
    for (uint64_t i = 0; i < count; ++i) {
        ReadEntry(ar);
    }
}

void CPropertyManager::Serialize(CArchive& ar, bool clearBeforeLoad, const CSceneGraph* scene)
{
    std::lock_guard<std::recursive_mutex> hold(m_containersLock);
    if (ar.IsStoring()) {
        try {
            StoreStream(ar, scene);
        } catch (...) {
            SettleContainers();
            throw;
        }
        SettleContainers();
        return;
    }
    if (clearBeforeLoad) {
        RemoveAll();
    }
    const QStringList before = GetKeys();
    try {
        LoadStream(ar);
    } catch (const CException& error) {
        if (const auto* archive = dynamic_cast<const CArchiveException*>(&error)) {
            CLogger::Instance().Log(kFailureLevel, "Main", "Archive Exception %d reading KOVAlet Properties",
                                    archive->m_cause);
        }
        // What the refused stream read goes; what the manager held stays.
        for (auto it = m_containers.begin(); it != m_containers.end();) {
            it = before.contains(it->first) ? std::next(it) : m_containers.erase(it);
        }
        SettleContainers();
        throw;
    }
    SettleContainers();
}

bool CPropertyManager::ReadFromMessageFile(CFile& file)
{
    if (GetKeyCount() != 0) {
        return false;
    }
    std::optional<std::vector<uint8_t>> bytes;
    {
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = file.GetFilePath();
        bytes = FindSerializedRecord(ar, QString::fromLatin1(kManagerBlockGuid));
        ar.Abort();
    }
    if (!bytes) {
        return false;
    }
    CLogger::Instance().Log(kWrittenLevel, kManagerLoadChannel, "Serializing property manager, dataSize %d",
                            static_cast<int>(bytes->size()));
    CMemFile body(std::span<const uint8_t>(bytes->data(), bytes->size()));
    CArchive ar(&body, CArchive::load);
    ar.m_strFileName = file.GetFilePath();
    try {
        Serialize(ar, true);
    } catch (const CException&) {
        CLogger::Instance().Log(kFailureLevel, "Main", "Serializing property manager resulted in CException");
        ar.Abort();
        throw;
    }
    ar.Close();
    return true;
}

std::vector<uint8_t> CPropertyManager::BlockBytes(const CSceneGraph* scene)
{
    CMemFile body;
    CArchive block(&body, CArchive::store);
    Serialize(block, false, scene);
    block.Close();
    const std::span<const uint8_t> bytes = body.GetData();
    return {bytes.begin(), bytes.end()};
}

} // namespace orvia::plugins
