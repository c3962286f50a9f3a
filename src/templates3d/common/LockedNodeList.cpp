#include "templates3d/common/LockedNodeList.h"

#include "core/lock/ScopedReadLock.h"
#include "core/lock/ScopedWriteLock.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace {

void LogRefused(const char* operation)
{
    CLogger::Instance().Log(15, "Main", "CLockedNodeList::%s skipped: the list's lock was refused", operation);
}

} // namespace

CLockedNodeList::Position CLockedNodeList::Insert(CNodeList& list, CNode* node)
{
    if (!node) {
        ScopedReadLock guard(list);
        return list.Nodes().end();
    }
    ScopedWriteLock guard(list);
    if (!guard) {
        LogRefused("Insert");
        return list.Nodes().end();
    }
    list.Nodes().push_back(node);
    return std::prev(list.Nodes().end());
}

CLockedNodeList::Position CLockedNodeList::Find(CNodeList& list, CNode* node, bool insertIfMissing)
{
    if (!node)
        return list.Nodes().end();
    if (insertIfMissing) {
        ScopedWriteLock guard(list);
        if (!guard) {
            LogRefused("Find");
            return list.Nodes().end();
        }
        auto found = std::find(list.Nodes().begin(), list.Nodes().end(), node);
        if (found != list.Nodes().end())
            return found;
        list.Nodes().push_back(node);
        return std::prev(list.Nodes().end());
    }
    ScopedReadLock guard(list);
    if (!guard) {
        LogRefused("Find");
        return list.Nodes().end();
    }
    return std::find(list.Nodes().begin(), list.Nodes().end(), node);
}

bool CLockedNodeList::Remove(CNodeList& list, CNode* node)
{
    if (!node)
        return false;
    ScopedWriteLock guard(list);
    if (!guard) {
        LogRefused("Remove");
        return false;
    }
    auto found = std::find(list.Nodes().begin(), list.Nodes().end(), node);
    if (found == list.Nodes().end())
        return false;
    list.Nodes().erase(found);
    return true;
}
