#include "app/CanvasDocumentOwner.h"

#include "output/FrameBufferManager.h"
#include "platform/log/Logger.h"

#include <QMetaObject>

namespace orvia {

CCanvasDocumentOwner::CCanvasDocumentOwner(Hooks hooks) : m_hooks(std::move(hooks)) {}

CCanvasDocumentOwner::~CCanvasDocumentOwner() = default;

void CCanvasDocumentOwner::KeepFrameBuffers(std::unique_ptr<IFrameBufferManager> frameBuffers)
{
    m_keptFrameBuffers = std::move(frameBuffers);
}

std::unique_ptr<IFrameBufferManager> CCanvasDocumentOwner::TakeKeptFrameBuffers()
{
    return std::move(m_keptFrameBuffers);
}

void CCanvasDocumentOwner::CloseDocument(CTimelineDoc& document)
{
    if (m_hooks.exitingForClient && m_hooks.exitingForClient()) {
        CLogger::Instance().Log(3, "Main", "Close ignored: the program is exiting because its automation client went away");
        return;
    }
    if (!m_hooks.current || m_hooks.current() != &document) {
        CLogger::Instance().Log(7, "Main", "Close asked for a document that is not the canvas document");
        return;
    }
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(&m_queue, [this] { RunPendingClose(); }, Qt::QueuedConnection);
}

void CCanvasDocumentOwner::RunPendingClose()
{
    m_pending = false;
    // The exit may have begun, or the document gone, since the close was asked.
    if (m_hooks.exitingForClient && m_hooks.exitingForClient()) {
        CLogger::Instance().Log(3, "Main", "Close ignored: the program is exiting because its automation client went away");
        return;
    }
    if (!m_hooks.current || !m_hooks.current() || !m_hooks.close)
        return;
    m_hooks.close();
}

} // namespace orvia
