#pragma once

// CPropertyManager: the custom-property containers of one play item, keyed
// by the GUID text that each object keeps as its property key; under each
// key one container per property index (-1 the object as a whole, others
// the parts of a text window). The scene's objects reach it through their
// scene (IPropertyManager); node streams and memory copies carry a
// container's record inline (IPropertyContainerRecords); the message file
// carries all of them in the plug-in property block
// (CPluginPropertyService).
//
// Container record: version (32-bit, 1), the count of indexes (archive
// count), then per index the index (32-bit) and the container's record.

#include "scene/ports/PropertyManager.h"
#include "scene/primitive/RecordPart.h"
#include "plugins/properties/PropertyContainer.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

namespace orvia::plugins {

class CPropertyManager : public IPropertyManager, public IPropertyContainerRecords
{
public:
    static constexpr uint32_t kRecordVersion = 1;
    // The property index of the object as a whole.
    static constexpr int32_t kObjectIndex = -1;

    // The containers of one key, by property index.
    using Containers = std::map<int32_t, std::unique_ptr<CPropertyContainer>>;

    CPropertyManager() = default;
    CPropertyManager(const CPropertyManager&) = delete;
    CPropertyManager& operator=(const CPropertyManager&) = delete;

    void RemoveContainer(const QString& key, uint32_t flags) override;
    bool HasContainer(const QString& key) const override;
    QString CreateContainer() override;
    QString CloneContainer(const QString& key) override;
    CPropertyContainer* GetContainer(const QString& key, int32_t index) override;
    bool GetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          Variant* value) const override;
    // Makes the namespace and the property (typed by the value's kind) when missing.
    bool SetPropertyValue(const QString& key, int32_t index, const QString& ns, const QString& name,
                          const Variant& value) override;
    bool RemoveProperty(const QString& key, int32_t index, const QString& ns, const QString& name) override;

    void StoreContainer(const QString& key, CArchive& ar) override { WriteContainer(key, ar); }
    void WriteContainer(const QString& key, CArchive& ar) const;
    QString LoadContainer(const QString& key, CArchive& ar) override;
    void SkipContainer(CArchive& ar) override;
    QString ImportLegacyMap(CPrimitive* owner, std::unique_ptr<CMyMapStringToOb> map) override;

    // Every key, in order.
    QStringList GetKeys() const;
    int32_t GetKeyCount() const { return static_cast<int32_t>(m_containers.size()); }
    // Drops every container.
    void RemoveAll() { m_containers.clear(); }
    // Reads one container record without registering it.
    static Containers ReadContainers(CArchive& ar);
    // Registers read containers under the key, replacing what it held.
    void Install(const QString& key, Containers containers);
    // A deep copy of the containers of the key (empty when there is none).
    Containers CopyContainers(const QString& key) const;

private:
    std::map<QString, Containers> m_containers;
};

} // namespace orvia::plugins
