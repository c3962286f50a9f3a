// The canvas view as the objects' editor drawing reaches it through the
// frame buffer that shows them: the outline switches, the object under
// edit, the document's scene and timeline set (the motion paths drawn into
// the canvas frame are MfcglViewMotionPath.cpp's); and what text windows
// hand it from other threads.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "output/compositor/FrameBufferObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/GLHeaders.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"
#include "views/CanvasViewMessages.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QStyle>

#include <array>
#include <memory>


// The document's selected object.
const CPrimitive* CMfcglView::GetCurrentObject() const
{
    CNode* node = m_state->document ? m_state->document->GetSelectedNode() : nullptr;
    return node ? node->GetPrimitive() : nullptr;
}

const CSceneGraph* CMfcglView::GetDocumentScene() const
{
    return GetCurrentScene();
}

bool CMfcglView::IsDocumentTimelineNode(const CNode* node) const
{
    return m_state->document && node && m_state->document->IsTimelineNode(node);
}

// ---- what text windows hand the view ----

// What text windows hand the view from other threads: an object to
// delete, deleted on the user-interface thread with the view's context
// current, and an event their text reached, fired to the plug-ins there
// (MfcglViewEditor.cpp). Both are taken (true).
bool CMfcglView::PostDeletePrimitive(std::unique_ptr<CPrimitive>& primitive)
{
    if (!primitive)
        return false;
    // The message owns it, so that an undelivered one still frees it; its
    // GL objects go while the view's context is current.
    orvia::views::EmbeddedPrimitive doomed{std::shared_ptr<CPrimitive>(primitive.release())};
    return orvia::PostMessage(GetMessageReceiver(), orvia::msg::UWM_DELETE_PRIMITIVE, 0, 0,
                              orvia::MakePayload<orvia::views::EmbeddedPrimitive>(std::move(doomed)));
}

bool CMfcglView::PostFrameEvent(int32_t event)
{
    QMetaObject::invokeMethod(this, [event] {
        if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>())
            events->FireEvent(event);
    }, Qt::QueuedConnection);
    return true;
}

// The view's canvas object takes a just-loaded window's measuring
// render: bound on the calling thread (false without one), and let go.
bool CMfcglView::BindFrameBufferObject()
{
    return m_state->canvasFBO && m_state->canvasFBO->Bind();
}

void CMfcglView::UnbindFrameBufferObject()
{
    if (m_state->canvasFBO)
        m_state->canvasFBO->Unbind();
}

// The style's caption height, and whether the program's active window
// has the title (without regard to case).
int32_t CMfcglView::GetCaptionHeight() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

bool CMfcglView::IsForegroundWindowTitled(const char* title) const
{
    const QWidget* active = QApplication::activeWindow();
    return title && active && active->windowTitle().compare(QString::fromUtf8(title), Qt::CaseInsensitive) == 0;
}
