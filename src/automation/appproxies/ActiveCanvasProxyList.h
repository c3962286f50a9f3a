#pragma once

// CActiveCanvasProxyList: every live active canvas proxy, under one lock,
// and the canvas view they act on. A proxy joins the list when it is made
// and leaves it when it goes; when the application makes or loses its
// canvas view it points every proxy in the list at the new view (or none),
// so a proxy outlives its view and follows the next one.
//
// The application owns the one list and installs it as a service; the
// lock guards the list and the view.

#include "platform/services/ServiceSlot.h"

#include <mutex>
#include <vector>

namespace orvia::automation {

class CActiveCanvasProxy;
class IActiveCanvasView;

class CActiveCanvasProxyList
{
public:
    void Join(CActiveCanvasProxy* proxy);
    void Leave(CActiveCanvasProxy* proxy);
    // Every proxy (and the proxies made later) now acts on `view`, null for none.
    void PointAt(IActiveCanvasView* view);
    IActiveCanvasView* View() const;
    size_t Count() const;

private:
    mutable std::mutex m_proxiesLock; // guards m_proxies and m_view
    std::vector<CActiveCanvasProxy*> m_proxies;
    IActiveCanvasView* m_view = nullptr;
};

inline CActiveCanvasProxyList* ActiveCanvasProxies()
{
    return Service<CActiveCanvasProxyList>();
}

} // namespace orvia::automation
