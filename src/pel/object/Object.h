#pragma once

// The reference-counted root object of the pel library: an ordered list of
// child objects (each held by one reference), a parent (not held), an optional
// name unique among siblings, links to objects that hear of its closing, and
// one associated target object.
//
// Lock order: a parent's lock is always taken before a child's (AttachChild
// reads the child's name under the parent's lock, SetName takes the parent's
// lock before its own), so renaming and attaching on two threads cannot
// deadlock.

#include "pel/object/CriticalSection.h"
#include "pel/object/WideString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvia::pel {

// Notification codes.
constexpr int NOTIFY_ATTACHED = 0;
constexpr int NOTIFY_DETACHED = 1;

class CObject {
public:
    explicit CObject(CObject* parent = nullptr);
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual long AddRef();
    virtual long Release();
    virtual bool AttachChild(CObject* child, int index);
    virtual void DetachChild(CObject* child);
    virtual void DetachAllChildren();
    virtual WString GetClassName() const;
    virtual void Close();
    virtual void OnNotify(CObject* sender, int code);
    virtual void NotifyChildren(CObject* sender, int code);

    long GetRefCount() const { return m_refCount.load(); }

    CObject* GetParent();
    bool GetName(WString& name);
    int GetName(WChar* buffer, int size);
    bool IsNamed(const WChar* name);
    bool SetName(const WChar* name);
    CObject* FindChild(const WChar* name);
    int IndexOfChild(const CObject* child);
    int GetChildCount();
    CObject* GetChild(int index);
    int GetChildren(std::vector<CObject*>& list);
    bool ReplaceChild(CObject* newChild, CObject* oldChild);
    bool MoveChild(CObject* child, int index);
    bool SwapChildrenAt(int i, int j);
    bool SwapChildren(CObject* a, CObject* b);
    void ReserveChildren(int count);
    void Link(CObject* other);
    void SetTarget(CObject* object, bool owned);
    CObject* GetTarget();
    void EnableNotifications(bool enable);
    bool IsLinkedTo(CObject* other);
    bool IsClosed();

    // This object's place in the live-object registry (ObjectRegistry.cpp),
    // guarded by the registry's lock.
    struct RegistryLinks {
        CObject* previous = nullptr;
        CObject* next = nullptr;
        bool listed = false;
    };
    RegistryLinks& RegistryEntry() { return m_registryLinks; }

protected:
    virtual ~CObject();

    CCriticalSection m_lock; // guards children, links, name, target and flags

private:
    bool IsSelfOrAncestor(const CObject* child);
    int IndexOfChildLocked(const CObject* child) const;

    std::atomic<long> m_refCount{1};
    std::vector<CObject*> m_children;
    std::unique_ptr<std::vector<CObject*>> m_links;
    std::unique_ptr<WString> m_name;
    CObject* m_parent = nullptr;
    CObject* m_target = nullptr;
    bool m_ownsTarget = false;
    bool m_notificationsEnabled = true;
    uint32_t m_state = 0;
    RegistryLinks m_registryLinks;
};

// Releases when not null; returns the new count, or 0 for null.
long SafeRelease(CObject* object);
// Releases each of the given objects, skipping nulls.
void ReleaseObjects(std::initializer_list<CObject*> objects);
// Detaches the object from its parent, if it has one.
void DetachFromParent(CObject* object);

} // namespace orvia::pel
