#include "pel/object/Object.h"

#include "pel/object/ObjectRegistry.h"

#include <algorithm>

namespace orvia::pel {

namespace {

constexpr uint32_t STATE_CLOSED = 1;
constexpr uint32_t STATE_CLOSING = 2;

bool SameName(const WString* name, const WChar* other)
{
    return name && other && *name == other;
}

} // namespace

CObject::CObject(CObject* parent)
{
    if (parent)
        parent->AttachChild(this, -1);
    if (IsRegistryEnabled())
        RegisterObject(this, true);
}

CObject::~CObject()
{
    CObject::Close();
    if (IsRegistryEnabled())
        RegisterObject(this, false);
    std::vector<CObject*> rest;
    {
        std::lock_guard guard(m_lock);
        rest.swap(m_children);
    }
    for (CObject* child : rest)
        child->Release();
}

long CObject::AddRef()
{
    return ++m_refCount;
}

long CObject::Release()
{
    const long count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

bool CObject::IsSelfOrAncestor(const CObject* child)
{
    CObject* walk = this;
    while (walk) {
        if (walk == child)
            return true;
        std::lock_guard guard(walk->m_lock);
        walk = walk->m_parent;
    }
    return false;
}

int CObject::IndexOfChildLocked(const CObject* child) const
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

bool CObject::AttachChild(CObject* child, int index)
{
    if (!child || IsSelfOrAncestor(child))
        return false;
    {
        std::lock_guard childGuard(child->m_lock);
        if (child->m_parent == this)
            return false;
    }
    {
        std::lock_guard guard(m_lock);
        if (index < -1 || index > static_cast<int>(m_children.size()))
            return false;
        WString childName;
        child->GetName(childName);
        if (!childName.empty()) {
            if (CObject* clash = FindChild(childName.c_str())) {
                clash->Release();
                return false;
            }
        }
        CObject* oldParent = child->GetParent();
        if (oldParent) {
            oldParent->DetachChild(child);
            oldParent->Release();
        }
        child->AddRef();
        m_children.push_back(child);
        {
            std::lock_guard childGuard(child->m_lock);
            child->m_parent = this;
        }
        if (index != -1)
            MoveChild(child, index);
    }
    OnNotify(child, NOTIFY_ATTACHED);
    return true;
}

void CObject::DetachChild(CObject* child)
{
    if (!child)
        return;
    OnNotify(child, NOTIFY_DETACHED);
    CObject* released = nullptr;
    {
        std::lock_guard guard(m_lock);
        const int index = IndexOfChildLocked(child);
        if (index < 0)
            return;
        {
            std::lock_guard childGuard(child->m_lock);
            child->m_parent = nullptr;
        }
        m_children.erase(m_children.begin() + index);
        released = child;
    }
    released->Release();
}

void CObject::DetachAllChildren()
{
    // The whole list leaves at once (removing children one by one from the
    // front would cost quadratic time on wide trees); each child is then told
    // in order, without the lock held, and its reference released.
    std::vector<CObject*> children;
    {
        std::lock_guard guard(m_lock);
        children.swap(m_children);
        for (CObject* child : children) {
            std::lock_guard childGuard(child->m_lock);
            child->m_parent = nullptr;
        }
    }
    for (CObject* child : children) {
        OnNotify(child, NOTIFY_DETACHED);
        child->Release();
    }
}

WString CObject::GetClassName() const
{
    return u"CObject";
}

void CObject::Close()
{
    std::vector<CObject*> links;
    {
        std::lock_guard guard(m_lock);
        if (m_state & STATE_CLOSING)
            return;
        m_state |= STATE_CLOSING;
        if (m_links)
            links = *m_links;
    }
    for (CObject* linked : links)
        linked->OnNotify(this, NOTIFY_DETACHED);
    CObject* ownedTarget = nullptr;
    {
        std::lock_guard guard(m_lock);
        m_links.reset();
        m_state |= STATE_CLOSED;
        if (m_ownsTarget)
            ownedTarget = m_target;
        if (m_ownsTarget)
            m_target = nullptr;
        m_ownsTarget = false;
    }
    if (ownedTarget)
        ownedTarget->Release();
    DetachAllChildren();
    if (CObject* parent = GetParent()) {
        parent->DetachChild(this);
        parent->Release();
    }
    std::lock_guard guard(m_lock);
    m_name.reset();
}

void CObject::OnNotify(CObject* sender, int code)
{
    CObject* releaseTarget = nullptr;
    {
        std::lock_guard guard(m_lock);
        if (!m_notificationsEnabled)
            return;
        if (code == NOTIFY_DETACHED) {
            if (m_links) {
                m_links->erase(std::remove(m_links->begin(), m_links->end(), sender), m_links->end());
                if (m_links->empty())
                    m_links.reset();
            }
            if (m_target == sender) {
                // An owned target that closes gives its reference back, or it would leak.
                if (m_ownsTarget)
                    releaseTarget = m_target;
                m_target = nullptr;
                m_ownsTarget = false;
            }
        }
    }
    if (releaseTarget)
        releaseTarget->Release();
    NotifyChildren(sender, code);
}

void CObject::NotifyChildren(CObject* sender, int code)
{
    std::vector<CObject*> children;
    {
        std::lock_guard guard(m_lock);
        children.reserve(m_children.size());
        for (CObject* child : m_children) {
            if (child == sender)
                continue;
            child->AddRef();
            children.push_back(child);
        }
    }
    for (CObject* child : children) {
        child->OnNotify(sender, code);
        child->Release();
    }
}

CObject* CObject::GetParent()
{
    std::lock_guard guard(m_lock);
    if (!m_parent || m_parent->GetRefCount() <= 0)
        return nullptr;
    m_parent->AddRef();
    return m_parent;
}

bool CObject::GetName(WString& name)
{
    std::lock_guard guard(m_lock);
    name = m_name ? *m_name : WString();
    return true;
}

int CObject::GetName(WChar* buffer, int size)
{
    std::lock_guard guard(m_lock);
    const int length = m_name ? static_cast<int>(m_name->size()) : 0;
    if (!buffer || size < 1)
        return length;
    const int n = std::min(length, size - 1);
    for (int i = 0; i < n; ++i)
        buffer[i] = (*m_name)[static_cast<size_t>(i)];
    buffer[n] = 0;
    return 0;
}

bool CObject::IsNamed(const WChar* name)
{
    std::lock_guard guard(m_lock);
    if (!name)
        return !m_name;
    return SameName(m_name.get(), name);
}

bool CObject::SetName(const WChar* name)
{
    for (;;) {
        CObject* parent = GetParent();
        if (parent)
            parent->m_lock.Lock();
        m_lock.Lock();
        if (m_parent != parent) {
            // Moved to another parent meanwhile: take the locks again in order.
            m_lock.Unlock();
            if (parent) {
                parent->m_lock.Unlock();
                parent->Release();
            }
            continue;
        }
        bool result = true;
        if (!name || !*name) {
            m_name.reset();
        } else if (!SameName(m_name.get(), name)) {
            CObject* clash = parent ? parent->FindChild(name) : nullptr;
            if (clash && clash != this)
                result = false;
            else
                m_name = std::make_unique<WString>(name);
            if (clash)
                clash->Release();
        }
        m_lock.Unlock();
        if (parent) {
            parent->m_lock.Unlock();
            parent->Release();
        }
        return result;
    }
}

CObject* CObject::FindChild(const WChar* name)
{
    if (!name || !*name)
        return nullptr;
    std::lock_guard guard(m_lock);
    for (CObject* child : m_children) {
        if (child->IsNamed(name)) {
            child->AddRef();
            return child;
        }
    }
    return nullptr;
}

int CObject::IndexOfChild(const CObject* child)
{
    std::lock_guard guard(m_lock);
    return IndexOfChildLocked(child);
}

int CObject::GetChildCount()
{
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_children.size());
}

CObject* CObject::GetChild(int index)
{
    std::lock_guard guard(m_lock);
    if (index == -1)
        index = static_cast<int>(m_children.size()) - 1;
    if (index < 0 || index >= static_cast<int>(m_children.size()))
        return nullptr;
    CObject* child = m_children[static_cast<size_t>(index)];
    child->AddRef();
    return child;
}

int CObject::GetChildren(std::vector<CObject*>& list)
{
    std::lock_guard guard(m_lock);
    for (CObject* child : m_children) {
        child->AddRef();
        list.push_back(child);
    }
    return static_cast<int>(m_children.size());
}

bool CObject::ReplaceChild(CObject* newChild, CObject* oldChild)
{
    if (oldChild) {
        if (IndexOfChild(oldChild) < 0)
            return false;
        DetachChild(oldChild);
    } else {
        DetachAllChildren();
    }
    return AttachChild(newChild, -1);
}

bool CObject::MoveChild(CObject* child, int index)
{
    std::lock_guard guard(m_lock);
    const int count = static_cast<int>(m_children.size());
    if (index == -1)
        index = count - 1;
    const int from = IndexOfChildLocked(child);
    if (from < 0 || index < 0 || index >= count)
        return false;
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + index, child);
    return true;
}

bool CObject::SwapChildrenAt(int i, int j)
{
    std::lock_guard guard(m_lock);
    const int count = static_cast<int>(m_children.size());
    if (i < 0 || j < 0 || i >= count || j >= count)
        return false;
    std::swap(m_children[static_cast<size_t>(i)], m_children[static_cast<size_t>(j)]);
    return true;
}

bool CObject::SwapChildren(CObject* a, CObject* b)
{
    std::lock_guard guard(m_lock);
    return SwapChildrenAt(IndexOfChildLocked(a), IndexOfChildLocked(b));
}

void CObject::ReserveChildren(int count)
{
    std::lock_guard guard(m_lock);
    if (count > 0)
        m_children.reserve(static_cast<size_t>(count));
}

void CObject::Link(CObject* other)
{
    if (!other)
        return;
    std::lock_guard guard(m_lock);
    if (!m_notificationsEnabled)
        return;
    if (!m_links)
        m_links = std::make_unique<std::vector<CObject*>>();
    if (std::find(m_links->begin(), m_links->end(), other) != m_links->end())
        return;
    m_links->push_back(other);
    other->Link(this);
}

void CObject::SetTarget(CObject* object, bool owned)
{
    CObject* old = nullptr;
    {
        std::lock_guard guard(m_lock);
        if (m_ownsTarget)
            old = m_target;
        m_target = object;
        m_ownsTarget = owned && object;
        if (m_ownsTarget) {
            object->AddRef();
            Link(object);
        }
    }
    if (old)
        old->Release();
}

CObject* CObject::GetTarget()
{
    std::lock_guard guard(m_lock);
    return m_target;
}

void CObject::EnableNotifications(bool enable)
{
    std::lock_guard guard(m_lock);
    m_notificationsEnabled = enable;
}

bool CObject::IsLinkedTo(CObject* other)
{
    std::lock_guard guard(m_lock);
    return m_links && std::find(m_links->begin(), m_links->end(), other) != m_links->end();
}

bool CObject::IsClosed()
{
    std::lock_guard guard(m_lock);
    return (m_state & STATE_CLOSED) != 0;
}

long SafeRelease(CObject* object)
{
    return object ? object->Release() : 0;
}

void ReleaseObjects(std::initializer_list<CObject*> objects)
{
    for (CObject* object : objects)
        SafeRelease(object);
}

void DetachFromParent(CObject* object)
{
    if (!object)
        return;
    if (CObject* parent = object->GetParent()) {
        parent->DetachChild(object);
        parent->Release();
    }
}

} // namespace orvia::pel
