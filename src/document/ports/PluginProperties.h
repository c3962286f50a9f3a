#pragma once

// IPluginProperties: the plug-in host's part in opening and saving a
// message. While a message file's objects are read, the load-time internal
// property definitions ("Wireframe", "Draw Backfaces", "Depth Test", "Depth
// Write", "Lighting", "_3DChar Depth") are registered for its objects. The
// plug-in properties of the scene travel behind the message as one tagged
// block: appended to a saved file, read back before the file is opened,
// re-applied once the scene's objects are read, and carried the same way in
// the in-memory copies of the toggle and the transfer to another output.
// The layout of the block is the host's own.
//
// The plug-in host implements it and installs it as a service; without one
// a message is opened and saved without plug-in properties.
//
// Implemented by: the plug-in host's property service
// (src/plugins/properties/PluginPropertyService.h).

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

class CArchive;
class CFile;
class CSceneGraph;

namespace orvia {

class IPluginProperties
{
public:
    virtual ~IPluginProperties() = default;

    // The load-time definitions, registered for the objects of the scene
    // about to be read, and removed again; how many were (un)registered.
    virtual int32_t RegisterLoadProperties(CSceneGraph* scene) = 0;
    virtual int32_t UnregisterLoadProperties() = 0;

    // Empties the current output's property manager, binds it to the scene
    // and fills it from the file's block. Throws the framework's exceptions
    // (and others) when the block cannot be read.
    virtual void ReadFromFile(const QString& path, CSceneGraph* scene) = 0;
    // The scene was emptied for the read, and its objects took their
    // containers with them (the canvas may hold the very message read, whose
    // objects have the same keys): the block read before goes in again, so
    // that the objects read find their properties while they load.
    virtual void RestoreReadProperties(CSceneGraph* scene) = 0;
    // The scene's objects are read: its plug-in properties are applied again.
    virtual void ApplyProperties(CSceneGraph* scene) = 0;
    // Appends the scene's properties behind the message `file` holds (at its
    // end: the saved message, still in memory, before it replaces the old
    // file); false when that failed.
    virtual bool AppendTo(CFile& file, CSceneGraph* scene) = 0;

    // The in-memory copy: the block written into the archive behind the
    // message, and read back from the copy (the manager emptied first);
    // false when the copy holds no block.
    virtual void WriteBlock(CArchive& ar, CSceneGraph* scene) = 0;
    virtual bool ReadBlock(CFile& file, CSceneGraph* scene) = 0;
};

} // namespace orvia
