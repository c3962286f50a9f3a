#pragma once

// TransformationSet: a node's named transformations and the active one.
//
// The map goes from name to transformation, ordered by name. It owns its
// transformations in the sense that DeleteAll deletes every object it holds
// (each once, even when two names point at the same object); an object
// that Put replaces or Take removes passes to the caller.
//
// Lock: `m_lock` (recursive) guards the map; the node takes it for
// compound changes through GetLock. It is the node lock of the system's lock
// order: after the scene lock and the registries' locks, before a
// transformation's own definition lock and before the primitive's lock.
// The active pointer is an atomic word so that the rendering thread reads it
// without the lock; it is changed under the lock.

#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

class CTransformation;

namespace orvia {

class TransformationSet
{
public:
    TransformationSet() = default;
    TransformationSet(const TransformationSet&) = delete;
    TransformationSet& operator=(const TransformationSet&) = delete;

    std::recursive_mutex& GetLock() const { return m_lock; }

    CTransformation* Find(const QString& name) const;
    // Enters the object under the name; returns the object that was there
    // (not deleted), or null.
    CTransformation* Put(const QString& name, CTransformation* transformation);
    // Removes the entry of the name and returns its object, or null.
    CTransformation* Take(const QString& name);
    // Whether the object is active or held under some name.
    bool Contains(const CTransformation* transformation) const;
    // The name after `name` (the first for an empty one); false at the end or
    // for an unknown name.
    bool NextName(QString& name) const;
    std::size_t Count() const;
    std::vector<QString> Names() const;
    // Every object, in name order (an object held twice appears twice).
    std::vector<CTransformation*> Objects() const;

    CTransformation* Active() const { return m_active.load(std::memory_order_acquire); }
    void SetActive(CTransformation* transformation);

    // Empties the map and the active pointer; each held object is returned
    // once (the active one too, should it be outside the map), for the caller
    // to delete.
    std::vector<CTransformation*> TakeAll();

private:
    mutable std::recursive_mutex m_lock; // guards m_map; changes of m_active
    std::map<QString, CTransformation*> m_map;
    std::atomic<CTransformation*> m_active{nullptr};
};

} // namespace orvia
