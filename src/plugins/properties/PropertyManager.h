#pragma once

// CPropertyManager: the custom-property containers of one play item, keyed
// by the GUID text that each object keeps as its property key (one
// container per object; every property index of an object shares it). The
// scene's objects reach it through their scene (IPropertyManager); node
// streams and memory copies carry a container's record right after the
// object's key (IPropertyContainerRecords); the message file carries the
// whole manager in its property block (CPluginPropertyService).
//
// Manager stream (docs/formats/custom-properties.md): version (32-bit, 1
// written, 0 and 1 read alike, any other refused with the bad-schema
// exception), the count of containers (archive count), then per container
// its key (archive string) and the container in the archive's object form.
// A save writes only the containers whose key an object of the saved scene
// carries ("NOT serializing" the others, which stay in the manager); after
// every save or read each container is marked for saving again and has its
// kind's registered defaults. A stream that cannot be read is logged
// ("Archive Exception %d reading KOVAlet Properties") and refused.
//
// Locking: one re-entrant lock (m_containersLock) guards the map; every
// operation on it takes it, and a stream holds it throughout (emptying the
// map under it). Collecting the scene's objects takes the scene's node
// locks while it is held. The containers handed out are used on the
// user-interface thread, as loading, saving and editing are.

#include "plugins/properties/PropertyContainer.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/RecordPart.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CFile;
class CSceneGraph;

namespace orvia::plugins {

class CPropertyManager : public IPropertyManager, public IPropertyContainerRecords
{
public:
    static constexpr uint32_t kStreamVersion = 1;

    using Containers = std::map<QString, std::unique_ptr<CPropertyContainer>>;
    using PrimitivesByKey = std::map<QString, CPrimitive*>;

    CPropertyManager();
    ~CPropertyManager() override;
    CPropertyManager(const CPropertyManager&) = delete;
    CPropertyManager& operator=(const CPropertyManager&) = delete;

    // ---- IPropertyManager ----
    void RemoveContainer(const QString& key, uint32_t flags) override;
    bool HasContainer(const QString& key) const override;
    // A container of no kind under a fresh key.
    QString CreateContainer() override;
    QString CreateContainerForPrimitive(CPrimitive* primitive) override;
    QString CloneContainer(const QString& key) override;
    CPropertyContainer* GetContainer(const QString& key, int32_t index) override;
    bool GetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          Variant* value) const override;
    // Makes the namespace and the property (typed by the value's kind) when missing.
    bool SetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          const Variant& value) override;
    bool RemoveProperty(const QString& key, int32_t index, const QString& ns, const QString& name) override;

    // ---- IPropertyContainerRecords ----
    void StoreContainer(const QString& key, CArchive& ar) override;
    QString LoadContainer(const QString& key, CArchive& ar) override;
    void SkipContainer(CArchive& ar) override;
    QString ImportLegacyMap(CPrimitive* owner, std::unique_ptr<CMyMapStringToOb> map) override;

    // Stores the container under the wanted key when that is free or
    // already this container's (the key it carries), else under a fresh
    // one; the key used, also written into the container.
    QString AddContainer(std::unique_ptr<CPropertyContainer> container, const QString* wantedKey);
    // A new container of the kind under a fresh key.
    QString CreateContainer(int32_t kind);
    // A new container for the primitive with a copy of the older writers'
    // namespaces (either may be null) under a fresh key.
    QString CreateContainerForPrimitive(CPrimitive* primitive, const CMyMapStringToOb* legacy);
    // A copy of the key's container (name, kind, namespaces) added as
    // AddContainer does; "" when the key has none.
    QString CloneContainer(const QString& key, const QString* wantedKey);
    // Reads a container and adds it under the key, or a fresh one when the
    // key is empty or held; the key used.
    QString ReadContainer(const QString& key, CArchive& ar);
    // The namespace of the name in the first container (key order) of the
    // kind, or null.
    CCustProps* FindNamespace(const QString& ns, int32_t kind) const;

    // Every key, in order.
    QStringList GetKeys() const;
    int32_t GetKeyCount() const;
    // Drops every container; the namespaces go with them unless a script
    // still holds one.
    void RemoveAll();
    // Registers a copy of each container under its key, replacing what the
    // key held.
    void InstallCopies(const Containers& containers);
    // A copy of every container.
    Containers CopyContainers() const;

    // The manager stream. Storing marks the containers by the keys of
    // `scene`'s objects (null: the canvas's current scene; no scene at all:
    // every container is written); loading with `clearBeforeLoad` empties
    // the manager first. Throws the archive's exceptions; a refused stream
    // leaves nothing of what it read.
    void Serialize(CArchive& ar, bool clearBeforeLoad, const CSceneGraph* scene = nullptr);
    // Reads the property block behind the file's message, only while the
    // manager is empty; false when it was not read (not empty, no block).
    bool ReadFromMessageFile(CFile& file);
    // The block's data: the manager stream as a save of `scene` writes it.
    std::vector<uint8_t> BlockBytes(const CSceneGraph* scene);
    // Each object of the scene (the canvas's current one when null) that
    // carries a key, refreshed once, when the manager holds any container.
    void RefreshPrimitives(const CSceneGraph* scene);

    // The objects of the scene (null: the canvas's current scene) by their
    // property keys; false when there is no scene to look at.
    static bool CollectPrimitivesByKey(PrimitivesByKey* primitives, const CSceneGraph* scene);

    // Holds its weak side while the manager lives: a holder of the manager
    // (the alternate manager) learns that it is gone.
    std::weak_ptr<void> Liveness() const { return m_liveness; }

private:
    CPropertyContainer* Find(const QString& key) const;
    // The lock must be held.
    QString FreshKey() const;
    void StoreStream(CArchive& ar, const CSceneGraph* scene);
    void LoadStream(CArchive& ar);
    void ReadEntry(CArchive& ar);
    // After every stream: defaults and marks.
    void SettleContainers();

    mutable std::recursive_mutex m_containersLock;
    Containers m_containers;
    std::shared_ptr<int> m_liveness;
};

} // namespace orvia::plugins
