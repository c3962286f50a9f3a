#pragma once

// Parts of the primitive record that objects of other subsystems write and
// read themselves. Object effects and content conditions implement
// IRecordPart beside their own interface; a property manager that can put a
// container's own record into a node stream implements
// IPropertyContainerRecords beside IPropertyManager. An object without the
// interface cannot travel in a record: the record refuses it with the
// archive's exception instead of writing a stream that could not be read.

#include "scene/primitive/MyMapStringToOb.h"

#include <QString>

#include <memory>

class CArchive;
class CPrimitive;

namespace orvia {

class IRecordPart
{
public:
    virtual ~IRecordPart() = default;
    // Stores when the archive stores, loads otherwise.
    virtual void Serialize(CArchive& ar) = 0;
};

class IPropertyContainerRecords
{
public:
    virtual ~IPropertyContainerRecords() = default;
    // Writes the record of the container registered under the key.
    virtual void StoreContainer(const QString& key, CArchive& ar) = 0;
    // Reads a container record and registers the container under the key,
    // or under a new GUID when the key is taken; the key used.
    virtual QString LoadContainer(const QString& key, CArchive& ar) = 0;
    // Reads a container record and drops it.
    virtual void SkipContainer(CArchive& ar) = 0;
    // Builds a container for the primitive from the namespaces of an old
    // record (taking the map over) and registers it under a new GUID; the
    // key, or empty when the manager made no container (the namespaces are
    // then dropped).
    virtual QString ImportLegacyMap(CPrimitive* /*owner*/, std::unique_ptr<CMyMapStringToOb> /*map*/)
    {
        return {};
    }
};

} // namespace orvia
