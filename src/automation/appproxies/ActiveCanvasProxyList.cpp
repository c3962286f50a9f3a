// The live active canvas proxies and the view they act on.

#include "automation/appproxies/ActiveCanvasProxyList.h"

#include "automation/appproxies/ActiveCanvasProxy.h"
#include "platform/log/Logger.h"

#include <algorithm>

namespace orvia::automation {

void CActiveCanvasProxyList::Join(CActiveCanvasProxy* proxy)
{
    std::lock_guard<std::mutex> lock(m_proxiesLock);
    m_proxies.push_back(proxy);
    proxy->SetView(m_view);
}

void CActiveCanvasProxyList::Leave(CActiveCanvasProxy* proxy)
{
    std::lock_guard<std::mutex> lock(m_proxiesLock);
    m_proxies.erase(std::remove(m_proxies.begin(), m_proxies.end(), proxy), m_proxies.end());
}

void CActiveCanvasProxyList::PointAt(IActiveCanvasView* view)
{
    std::lock_guard<std::mutex> lock(m_proxiesLock);
    CLogger::Instance().Log(1, "Plugin", "Updating %d ActiveCanvas proxies to new view %p",
                            static_cast<int>(m_proxies.size()), static_cast<void*>(view));
    m_view = view;
    for (CActiveCanvasProxy* proxy : m_proxies)
        proxy->SetView(view);
}

IActiveCanvasView* CActiveCanvasProxyList::View() const
{
    std::lock_guard<std::mutex> lock(m_proxiesLock);
    return m_view;
}

size_t CActiveCanvasProxyList::Count() const
{
    std::lock_guard<std::mutex> lock(m_proxiesLock);
    return m_proxies.size();
}

} // namespace orvia::automation
