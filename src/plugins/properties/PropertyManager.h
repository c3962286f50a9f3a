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
// written, 0 and 1 read alike, any other refused), the count of containers
// (archive count), then per container its key (archive string) and the
// container in the archive's object form. A stream that cannot be read is
// logged ("Archive Exception %d reading KOVAlet Properties") and refused;
// the manager then holds nothing of it.

#include "plugins/properties/PropertyContainer.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/primitive/RecordPart.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

namespace orvia::plugins {

class CPropertyManager : public IPropertyManager, public IPropertyContainerRecords
{
public:
    static constexpr uint32_t kStreamVersion = 1;

    using Containers = std::map<QString, std::unique_ptr<CPropertyContainer>>;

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

    void StoreContainer(const QString& key, CArchive& ar) override;
    QString LoadContainer(const QString& key, CArchive& ar) override;
    void SkipContainer(CArchive& ar) override;
    QString ImportLegacyMap(CPrimitive* owner, std::unique_ptr<CMyMapStringToOb> map) override;

    // Every key, in order.
    QStringList GetKeys() const;
    int32_t GetKeyCount() const { return static_cast<int32_t>(m_containers.size()); }
    // Drops every container.
    void RemoveAll() { m_containers.clear(); }
    // Registers a container under the key, replacing what it held.
    void Install(const QString& key, std::unique_ptr<CPropertyContainer> container);

    // The manager stream of every container.
    void WriteStream(CArchive& ar) const;
    // The containers of a manager stream. Throws the archive's exceptions.
    static Containers ReadStream(CArchive& ar);

private:
    CPropertyContainer* Find(const QString& key) const;

    Containers m_containers;
};

} // namespace orvia::plugins
