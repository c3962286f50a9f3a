#include "gl/ContextData.h"

#include "gl/ContextMap.h"
#include "gl/GLExtensionMap.h"
#include "gl/LocalMatrix.h"

#include <new>

void CContextData::OwnedLock::Lock()
{
    m_lock.lock();
    m_holder.store(std::this_thread::get_id(), std::memory_order_relaxed);
    ++m_depth;
}

bool CContextData::OwnedLock::Unlock()
{
    if (m_holder.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return false;
    if (--m_depth == 0)
        m_holder.store(std::thread::id{}, std::memory_order_relaxed);
    m_lock.unlock();
    return true;
}

CContextData::CContextData(void* context, CContextMap* map) : m_context(context), m_map(map) {}

CContextData::~CContextData()
{
    ReleaseMembers();
}

void CContextData::Retire()
{
    m_contextLock.Lock();
    m_dead.store(true, std::memory_order_release);
    ReleaseMembers();
    m_contextLock.Unlock();
}

void CContextData::ReleaseMembers()
{
    delete m_localMatrix;
    m_localMatrix = nullptr;
    if (m_texDelList)
        m_texDelList->clear();
    delete m_texDelList;
    m_texDelList = nullptr;
    delete m_commandList;
    m_commandList = nullptr;
    delete m_extensionMap;
    m_extensionMap = nullptr;
}

bool CContextData::LockContext()
{
    m_contextLock.Lock();
    return true;
}

bool CContextData::UnlockContext()
{
    return m_contextLock.Unlock();
}

bool CContextData::LockList()
{
    m_listLock.Lock();
    return true;
}

bool CContextData::UnlockList()
{
    return m_listLock.Unlock();
}

CGL* CContextData::GL() const
{
    return m_map ? m_map->GL() : nullptr;
}

CLocalMatrix* CContextData::LocalMatrix()
{
    if (Dead())
        return nullptr;
    if (!m_localMatrix)
        m_localMatrix = new (std::nothrow) CLocalMatrix;
    return m_localMatrix;
}

std::vector<unsigned int>* CContextData::TexDelList()
{
    if (Dead())
        return nullptr;
    if (!m_texDelList)
        m_texDelList = new (std::nothrow) std::vector<unsigned int>;
    return m_texDelList;
}

CGLExtensionMap* CContextData::ExtensionMap()
{
    if (Dead())
        return nullptr;
    if (!m_extensionMap)
        m_extensionMap = new (std::nothrow) CGLExtensionMap(this);
    return m_extensionMap;
}
