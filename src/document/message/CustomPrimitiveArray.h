#pragma once

// CCustomPrimitiveArray: the custom (plug-in defined) objects of a message,
// kept by the canvas document and stored in the message file: version 1,
// the count of objects, then each object's record (its version 2, its class
// name, then the base primitive's record). A version-1 object record holds
// two words and a text instead of the class name and becomes an
// "ITVHotSpot".
//
// The array keeps each object's class name and base record so that a
// message's custom objects survive open and save unchanged. Every object it
// destroys (removed, all removed before a load, or with the array) is first
// announced to the plug-in host (ICustomPrimitiveHost::OnObjectDestroyed),
// once.
//
// The older block of version-14 messages (hot-spot records) is read by
// LoadLegacyHotSpots; without the interactive-TV engine plug-in its records
// are read and dropped, with a log line.

#include "scene/primitive/Primitive.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

class CCustomPrimitiveArray
{
public:
    static constexpr uint32_t kArrayVersion = 1;
    static constexpr uint32_t kObjectVersion = 2;
    // Counts above this are refused as damaged (badSchema).
    static constexpr uint32_t kMaxObjects = 1u << 20;

    struct Entry
    {
        QString className;
        std::unique_ptr<CPrimitive> record;
        int32_t id = 0;
    };

    CCustomPrimitiveArray() = default;
    ~CCustomPrimitiveArray();
    CCustomPrimitiveArray(const CCustomPrimitiveArray&) = delete;
    CCustomPrimitiveArray& operator=(const CCustomPrimitiveArray&) = delete;

    void Serialize(CArchive& ar);
    void LoadLegacyHotSpots(CArchive& ar);
    // Appends an object under the next id; returns the id.
    int32_t Add(const QString& className, std::unique_ptr<CPrimitive> record);
    void RemoveAll();
    // The object at the index; null out of range or for an empty slot.
    CPrimitive* At(std::size_t index) const;
    // The first object (not an empty slot) of the id; null for none.
    CPrimitive* Find(int32_t id) const;
    // The first object of the id is destroyed and leaves the array; false
    // when there is none.
    bool Remove(int32_t id);
    // The slots, and those that hold an object.
    std::size_t CountObjects() const;

    const std::vector<Entry>& Entries() const { return m_entries; }
    std::size_t GetSize() const { return m_entries.size(); }

private:
    void LoadObject(CArchive& ar);
    // Announces the entry's object, when it holds one, before it goes.
    static void AnnounceDestruction(const Entry& entry);

    std::vector<Entry> m_entries;
    int32_t m_nextId = 0;
};
