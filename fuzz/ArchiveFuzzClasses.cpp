#include "ArchiveFuzzClasses.h"

#include "FuzzSupport.h"

ORVIA_IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 1)
ORVIA_IMPLEMENT_DYNAMIC(CFuzzShape, CObject)
ORVIA_IMPLEMENT_SERIAL(CFuzzLabel, CFuzzShape, 1)
ORVIA_IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

namespace orvia::fuzz {

namespace {
ObjectArena* g_current = nullptr;

// Marks an object's own load for the arena while its Serialize runs.
class LoadScope
{
public:
    LoadScope(ObjectArena& arena, const CObject* pOb) : m_object(pOb), m_arena(arena)
    {
        m_arena.EnterLoad(m_object);
    }
    ~LoadScope()
    {
        m_arena.LeaveLoad(m_object);
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    const CObject* m_object;
    ObjectArena& m_arena;
};

// The arena of the load in progress: loading these classes needs one.
ObjectArena& Arena()
{
    ObjectArena* arena = ObjectArena::Current();
    if (arena == nullptr) {
        Fail("a fuzz class was loaded without an ObjectArena");
    }
    return *arena;
}

} // namespace

ObjectArena::ObjectArena() : m_previous(g_current)
{
    g_current = this;
}

ObjectArena::~ObjectArena()
{
    g_current = m_previous;
    for (const CObject* pOb : m_owned) {
        delete pOb;
    }
}

ObjectArena* ObjectArena::Current()
{
    return g_current;
}

void ObjectArena::Check(const CObject* pOb, const CRuntimeClass* requested)
{
    const CRuntimeClass* actual = pOb->GetRuntimeClass();
    if (actual == nullptr || actual->m_lpszClassName == nullptr) {
        Fail("ReadObject returned an object without a run-time class");
    }
    if (requested != nullptr && !pOb->IsKindOf(requested)) {
        Fail("ReadObject returned a %s where a %s was asked for", actual->m_lpszClassName,
             requested->m_lpszClassName);
    }
}

void ObjectArena::Take(const CObject* pOb, const CRuntimeClass* requested)
{
    if (pOb == nullptr) {
        return;
    }
    Check(pOb, requested);
    if (m_loading.contains(pOb)) {
        return;
    }
    m_owned.insert(pOb);
}

void ObjectArena::TakeOwned(const CObject* pOb, const CRuntimeClass* requested)
{
    if (pOb == nullptr) {
        return;
    }
    Check(pOb, requested);
    if (m_owned.contains(pOb) || m_loading.contains(pOb)) {
        Fail("ReadOwnedObject handed out a %s that the archive had handed out before",
             pOb->GetRuntimeClass()->m_lpszClassName);
    }
    m_owned.insert(pOb);
}

} // namespace orvia::fuzz

void CFuzzLeaf::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_value << m_name;
        return;
    }
    ar >> m_value >> m_name;
}

void CFuzzLabel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_text << m_style;
        return;
    }
    ar >> m_text >> m_style;
}

void CFuzzNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_label;
        ar.WriteCount(m_children.size());
        for (const CObject* child : m_children) {
            ar << child;
        }
        ar << m_leaf << m_ownedLabel;
        return;
    }
    orvia::fuzz::ObjectArena& arena = orvia::fuzz::Arena();
    const orvia::fuzz::LoadScope scope(arena, this);
    const uint32_t schema = ar.GetObjectSchema();
    if (schema < 1 || schema > 2) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    }
    ar >> m_label;
    const uint64_t count = ar.ReadCount(kMaxChildren);
    for (uint64_t i = 0; i < count; ++i) {
        CObject* child = ar.ReadObject(nullptr);
        arena.Take(child, nullptr);
        m_children.push_back(child);
    }
    if (schema >= 2) {
        ar >> m_leaf;
        arena.Take(m_leaf, ORVIA_RUNTIME_CLASS(CFuzzLeaf));
        std::unique_ptr<CFuzzLabel> label = ar.ReadOwnedObject<CFuzzLabel>();
        m_ownedLabel = label.get();
        arena.TakeOwned(label.release(), ORVIA_RUNTIME_CLASS(CFuzzLabel));
    }
}
