#pragma once

// CCustomPrimitiveArray: the custom objects (CCustomPrimitive) of a message,
// kept by the canvas document and stored in the message file: version 1,
// the count of objects, then each object's record (CCustomPrimitive's
// stored form). Slots may be empty; an empty slot is not stored. Each added
// object gets the next value of the array's id counter (0 first).
//
// The array owns its objects: an object it destroys (removed, all removed
// before a load, or with the array) tells its plug-in from its destructor.
// The created event of the objects' classes is raised by Add when asked
// and, after a message file has been read, by NotifyCreated, each object
// first given the registered custom properties of its class that it lacks;
// the update event by NotifyUpdate.
//
// The older block of version-14 messages (hot-spot records) is read by
// LoadLegacyHotSpots: with the interactive-TV engine plug-in loaded each
// record becomes an "ITVHotSpot" object with its corners (and a link) as
// custom properties (their created event comes with the other objects'
// once the message is read); without it the records are read and dropped, with a
// log line.
//
// A damaged record refuses the load with the archive's exception; the
// objects read before it stay. Counts the remaining bytes cannot hold are
// refused before anything is read by them.

#include "document/message/CustomPrimitive.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

class CCustomPrimitiveArray
{
public:
    static constexpr uint32_t kArrayVersion = 1;
    // Counts above this are refused as damaged (badSchema).
    static constexpr uint32_t kMaxObjects = 1u << 20;
    // The plug-in whose objects the hot spots of version-14 messages become.
    static constexpr const char* kItvEngineProgId = "Pelmar.Orvia.ITV.Engine.1";
    // The namespace of the hot spots' properties.
    static constexpr const char* kItvNamespace = "Pelmar.Orvia.ITV.Engine.1::ITV Properties";

    using Objects = std::vector<std::unique_ptr<CCustomPrimitive>>;

    CCustomPrimitiveArray() = default;
    ~CCustomPrimitiveArray();
    CCustomPrimitiveArray(const CCustomPrimitiveArray&) = delete;
    CCustomPrimitiveArray& operator=(const CCustomPrimitiveArray&) = delete;

    void Serialize(CArchive& ar);
    void LoadLegacyHotSpots(CArchive& ar);
    // Appends an object (null: an empty slot) under the next id, raising its
    // created event when asked; returns the id.
    int32_t Add(std::unique_ptr<CCustomPrimitive> object, bool raiseCreated);
    void RemoveAll();
    // The created (1) or update (2) event for every object, in array order.
    void NotifyCreated();
    void NotifyUpdate();
    // The object at the index; null out of range or for an empty slot.
    CCustomPrimitive* At(std::size_t index) const;
    // The first object of the id; null for none.
    CCustomPrimitive* Find(int32_t id) const;
    // The first object of the id is destroyed and leaves the array with its
    // custom properties; false when there is none.
    bool Remove(int32_t id);
    // The objects (empty slots not counted).
    std::size_t CountObjects() const;

    const Objects& GetObjects() const { return m_objects; }
    std::size_t GetSize() const { return m_objects.size(); }

private:
    enum class Event { kCreated, kUpdate };
    void NotifyAll(Event event);
    // One hot-spot record; with `keep` it becomes an object.
    void LoadHotSpot(CArchive& ar, bool keep);
    static void RemovePropertyContainer(CCustomPrimitive& object);

    Objects m_objects;
    int32_t m_nextId = 0;
};
