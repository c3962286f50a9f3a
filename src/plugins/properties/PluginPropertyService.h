#pragma once

// CPluginPropertyService: the plug-in host's property store as the rest of
// the program reaches it. It makes each play item's property manager
// (IPropertyManagerFactory), carries a scene's custom properties through
// the message files and their in-memory copies (IPluginProperties) and keeps
// the definitions of the objects' internal named properties
// (IPropertyDefinitions; nothing applies them to objects yet).
//
// The property block (docs/formats/custom-properties.md) is one named data
// record behind the message (platform/archive/SerializedRecord.h, under
// kBlockGuid, not enciphered), beside the FBX scenes' records: the manager
// stream of the scene's manager. A file without the record holds no block. A block that cannot be read is refused with
// the archive's exception and the scene's manager keeps nothing of it.
//
// Saving a message appends the block of the alternate property manager
// while the plug-in host holds one (SetPropertyManager), else the scene's;
// either writes the containers whose keys the saved scene's objects carry.
//
// Opening a message: the scene's manager is emptied and filled from the
// block before the message's objects are read; as reading replaces the
// scene's objects (whose containers go with them) the containers are put in
// place once more after the objects are read (ApplyProperties), and each
// object that carries a key is refreshed.

#include "document/ports/PluginProperties.h"
#include "models3d/ports/PropertyDefinitions.h"
#include "plugins/properties/PropertyManager.h"
#include "scene/ports/PropertyManagerFactory.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CArchive;
class CFile;
class CSceneGraph;

namespace orvia::plugins {

class CPluginPropertyService : public IPluginProperties, public IPropertyManagerFactory, public IPropertyDefinitions
{
public:
    // The name of the block's record behind the message.
    static constexpr const char* kBlockGuid = "{8EED37CC-ECFF-4160-BA1B-EDD312DB33D2}";

    std::unique_ptr<IPropertyManager> CreatePropertyManager() override;

    // The render options (models3d/primitive/StandardProperties.h), as
    // definitions of this service.
    int32_t RegisterLoadProperties(CSceneGraph* scene) override;
    int32_t UnregisterLoadProperties() override;

    // ---- IPropertyDefinitions: the internal properties' definitions, by
    // name; a name registered again takes the new type ids beside its own ----
    bool RegisterDefinition(const PropertyDefinition& definition, CSceneGraph* scene) override;
    int32_t RemoveDefinition(const QString& name) override;
    // The definition of the name, or null.
    const PropertyDefinition* FindDefinition(const QString& name) const;
    void ReadFromFile(const QString& path, CSceneGraph* scene) override;
    void RestoreReadProperties(CSceneGraph* scene) override;
    void ApplyProperties(CSceneGraph* scene) override;
    bool AppendTo(CFile& file, CSceneGraph* scene) override;
    void WriteBlock(CArchive& ar, CSceneGraph* scene) override;
    bool ReadBlock(CFile& file, CSceneGraph* scene) override;

    // The block of the manager's containers as a save of `scene` writes
    // them, as its record's data.
    static std::vector<uint8_t> BlockBytes(CPropertyManager& manager, const CSceneGraph* scene);
    // Writes the block's record at the storing archive's end; false when it
    // could not be.
    static bool WriteBlockTo(CArchive& ar, CPropertyManager& manager, const CSceneGraph* scene);

private:
    static CPropertyManager* ManagerOf(CSceneGraph* scene);
    // The manager a save of the scene writes: the alternate one while it is
    // held, else the scene's.
    static CPropertyManager* SavedManager(CSceneGraph* scene);
    // Reads the block behind the file's message into the scene's manager
    // (emptied first) and keeps it to apply again; false when the file
    // holds no block.
    bool LoadBlock(CFile& file, CSceneGraph* scene);
    void Apply(CPropertyManager& manager) const;

    std::map<QString, PropertyDefinition> m_definitions;
    // The block last read, kept until the scene's objects are read.
    CSceneGraph* m_pendingScene = nullptr;
    CPropertyManager::Containers m_pending;
};

} // namespace orvia::plugins
