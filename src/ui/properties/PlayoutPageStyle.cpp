#include "ui/properties/PlayoutPageStyle.h"

#include "ui/properties/PlayoutPropPg.h"

#include "document/CanvasHints.h"
#include "scene/graph/SceneGraph.h"
#include "scene/safety/LivenessToken.h"

#include <QMetaObject>

#include <memory>

CPlayoutPageStyle::CPlayoutPageStyle(CPlayoutPropPg& page, CTimelineDoc* document)
    : m_page(&page), m_document(document)
{
}

CPlayoutPageStyle::~CPlayoutPageStyle() = default;

void CPlayoutPageStyle::PostToWindow(uint32_t message, CSceneGraph& scene, int32_t outputNumber)
{
    CPlayoutPropPg* page = m_page.data();
    if (!page)
        return;
    const std::weak_ptr<orvia::LivenessToken> alive = scene.GetLivenessToken();
    CSceneGraph* target = &scene;
    const uint32_t hint = orvia::hint::Pack(message, static_cast<uint32_t>(outputNumber));
    QPointer<CPlayoutPropPg> guard(page);
    QMetaObject::invokeMethod(
        page,
        [guard, alive, target, hint] {
            const std::shared_ptr<orvia::LivenessToken> token = alive.lock();
            if (!guard || !token)
                return;
            token->Access([&] { guard->OnUpdate(nullptr, hint, target); });
        },
        Qt::QueuedConnection);
}

void CPlayoutPageStyle::ResetDynamicButtons()
{
    m_rebuildPending = true;
    if (!m_page)
        return;
    // Built again once the caller is done with the buffers: at once when it
    // turns the refresh back on, else on the next turn of the event loop.
    QPointer<CPlayoutPropPg> guard = m_page;
    QMetaObject::invokeMethod(
        m_page.data(),
        [this, guard] {
            if (guard && m_refresh)
                SetRefresh(true);
        },
        Qt::QueuedConnection);
}

void CPlayoutPageStyle::SetRefresh(bool on)
{
    m_refresh = on;
    if (!on || !m_rebuildPending || !m_page)
        return;
    m_rebuildPending = false;
    m_page->UpdateSceneButtons(m_document);
}
