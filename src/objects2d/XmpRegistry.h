#pragma once

// XmpRegistry: the process-wide record of the XMP metadata of the images in
// the open scenes. An image registers its node's properties when its file is
// loaded; the registry answers the scene's number (scenes are numbered from 1
// in the order they first register) and keeps a rules text per node: one
// "name=value" line per property, sorted by name, which the image stores as
// its node's XMP rules.

#include "objects2d/XmpPacket.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace orvia {

class XmpRegistry
{
public:
    // The process's registry when none is installed (ServiceOrDefault<XmpRegistry>()).
    static std::unique_ptr<XmpRegistry> MakeProcessDefault();

    // Registers the properties of the node `description` (display name
    // `name`) of `scene`; answers the scene's number.
    int32_t Register(const void* scene, const QString& description, const QString& name,
                     const XmpPacket::Properties& properties);
    // The rules text of the node in the scene of that number; "" when unknown.
    QString RulesText(int32_t sceneNumber, const QString& description) const;
    // The display name the node registered with; "" when unknown.
    QString NodeName(int32_t sceneNumber, const QString& description) const;
    // Forgets a scene (when it closes); its number is not given again.
    void Forget(const void* scene);

private:
    struct Entry
    {
        QString name;
        QString rules;
    };

    mutable std::mutex m_entriesLock;  // guards m_sceneNumbers, m_nextNumber and m_entries
    std::map<const void*, int32_t> m_sceneNumbers;
    int32_t m_nextNumber = 1;
    std::map<std::pair<int32_t, QString>, Entry> m_entries;
};

} // namespace orvia
