#pragma once

// Small serializable classes for the archive fuzz target and its seed
// generator: a leaf, a label whose base class cannot be stored, and a
// versionable node that holds other objects (nested, back-references, typed
// and owned reads).
//
// Loading: the objects never own each other (a damaged stream can make any
// graph). Every object a load hands out goes to the current ObjectArena, which
// checks it and frees everything at the end of the input. Storing needs no
// arena.

#include "platform/archive/Archive.h"

#include <QString>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvia::fuzz {

// The objects one fuzz input's load made.
class ObjectArena
{
public:
    ObjectArena();
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // The arena of the load in progress, or null.
    static ObjectArena* Current();

    // Takes an object that ReadObject returned for `requested` (null: any
    // class): it must be alive and of that class. Objects whose own load is
    // still running (a back-reference to an enclosing object) are left to the
    // archive, which deletes them if their load fails; the reader that made
    // them takes them once they are returned.
    void Take(const CObject* pOb, const CRuntimeClass* requested);
    // Takes an object that ReadOwnedObject returned: null or one the archive
    // has never handed out before.
    void TakeOwned(const CObject* pOb, const CRuntimeClass* requested);

    // Brackets an object's own load (see Take).
    void EnterLoad(const CObject* pOb) { m_loading.insert(pOb); }
    void LeaveLoad(const CObject* pOb) { m_loading.erase(pOb); }

    std::size_t Size() const { return m_owned.size(); }

private:
    // Calls through the object's table, so that a dangling pointer shows.
    static void Check(const CObject* pOb, const CRuntimeClass* requested);

    std::unordered_set<const CObject*> m_owned;
    std::unordered_set<const CObject*> m_loading;
    ObjectArena* m_previous;
};

} // namespace orvia::fuzz

// A 32-bit number and a narrow name. Schema 1.
class CFuzzLeaf : public CObject
{
    ORVIA_DECLARE_SERIAL(CFuzzLeaf)
public:
    void Serialize(CArchive& ar) override;

    int32_t m_value = 0;
    std::string m_name;
};

// A base that cannot be stored itself.
class CFuzzShape : public CObject
{
    ORVIA_DECLARE_DYNAMIC(CFuzzShape)
};

// Wide text and a style word. Schema 1.
class CFuzzLabel : public CFuzzShape
{
    ORVIA_DECLARE_SERIAL(CFuzzLabel)
public:
    void Serialize(CArchive& ar) override;

    QString m_text;
    uint16_t m_style = 0;
};

// Versionable, schema 2 (schemas 1 and 2 are read):
//   wide label, count of children (at most kMaxChildren), each child an
//   object of any class (or null, or a back-reference);
//   schema 2 adds: a CFuzzLeaf (typed; may be a back-reference or null) and an
//   owned CFuzzLabel (null or new).
class CFuzzNode : public CObject
{
    ORVIA_DECLARE_SERIAL(CFuzzNode)
public:
    static constexpr uint64_t kMaxChildren = 16;

    void Serialize(CArchive& ar) override;

    QString m_label;
    std::vector<CObject*> m_children;
    CFuzzLeaf* m_leaf = nullptr;
    CFuzzLabel* m_ownedLabel = nullptr;
};
