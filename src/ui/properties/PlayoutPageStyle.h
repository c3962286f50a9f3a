#pragma once

// CPlayoutPageStyle: the properties window's current style as the canvas
// document hands it out (ICurrentStyle): its playout page. A scene
// continued from an event has its button recoloured (posted, so any thread
// may tell it; a scene gone by then is passed over); a read into another
// frame buffer drops the scene buttons and holds the page's refresh while
// that buffer becomes current, and the buttons are built again for the
// buffers as they are once the refresh is back on.
//
// User-interface thread, but for PostToWindow.

#include "document/ports/CurrentStyle.h"

#include <QPointer>

class CPlayoutPropPg;
class CTimelineDoc;

class CPlayoutPageStyle : public orvia::ICurrentStyle
{
public:
    CPlayoutPageStyle(CPlayoutPropPg& page, CTimelineDoc* document);
    ~CPlayoutPageStyle() override;

    void PostToWindow(uint32_t message, CSceneGraph& scene, int32_t outputNumber) override;
    void ResetDynamicButtons() override;
    void SetRefresh(bool on) override;

    bool IsRefreshOn() const { return m_refresh; }

private:
    QPointer<CPlayoutPropPg> m_page;
    CTimelineDoc* m_document;
    bool m_refresh = true;
    bool m_rebuildPending = false;
};
