#include "plugins/host/GivenObjects.h"

#include "platform/dispatch/DispatchObject.h"
#include "plugins/host/PluginObjectProxy.h"

#include <algorithm>

namespace orvia::plugins {

namespace {

// Whether `kept` and `held` share one reference.
bool SameReference(const std::weak_ptr<OrviaObject>& kept, const std::shared_ptr<OrviaObject>& held)
{
    return !kept.owner_before(held) && !held.owner_before(kept);
}

} // namespace

CGivenObjects::~CGivenObjects() { DropAll(); }

std::shared_ptr<OrviaObject> CGivenObjects::TakeGiven(const OrviaValue& result)
{
    if (result.type != ORVIA_VT_GIVEN_DISPATCH || !result.object)
        return nullptr;
    return std::shared_ptr<OrviaObject>(result.object, [](OrviaObject* object) {
        if (object->release)
            object->release(object->self);
    });
}

CDispatchObject* CGivenObjects::Bridge(std::shared_ptr<OrviaObject> object, const QString& clsid)
{
    if (!object || !object->get_id || !object->invoke)
        return nullptr;
    const std::weak_ptr<OrviaObject> weak = object;
    {
        std::lock_guard<std::mutex> hold(m_keptLock);
        m_kept.push_back(std::move(object));
    }
    CPluginObjectProxy* proxy = CPluginObjectProxy::ForClass(weak, m_library, clsid, weak_from_this());
    proxy->SetKeptBy(weak_from_this());
    return proxy;
}

void CGivenObjects::Drop(const std::weak_ptr<OrviaObject>& kept)
{
    std::shared_ptr<OrviaObject> dropped;
    {
        std::lock_guard<std::mutex> hold(m_keptLock);
        auto it = std::find_if(m_kept.begin(), m_kept.end(),
                               [&](const std::shared_ptr<OrviaObject>& held) { return SameReference(kept, held); });
        if (it == m_kept.end())
            return;
        dropped = std::move(*it);
        m_kept.erase(it);
    }
    // The plug-in's release runs here, outside the lock: it may call back.
}

void CGivenObjects::DropAll()
{
    std::vector<std::shared_ptr<OrviaObject>> dropped;
    {
        std::lock_guard<std::mutex> hold(m_keptLock);
        dropped.swap(m_kept);
    }
}

} // namespace orvia::plugins
