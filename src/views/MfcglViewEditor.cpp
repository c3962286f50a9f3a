// The canvas view as the objects' editor drawing reaches it through the
// frame buffer that shows them: the outline switches, the object under
// edit, the document's scene and timeline set, and the motion paths drawn
// into the canvas frame; and what text windows hand it from other threads.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include "output/render/FrameBufferObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/gl/GLHeaders.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QStyle>

#include <array>
#include <memory>

namespace {

// A frame's position of the node; false when it has none there.
bool PositionAt(CNode& node, int32_t frame, std::array<float, 3>& at)
{
    const int32_t attributes[3] = {orvia::attr::XPosition, orvia::attr::YPosition, orvia::attr::ZPosition};
    for (size_t axis = 0; axis < at.size(); ++axis) {
        double value = 0.0;
        if (!node.GetAttributeAt(attributes[axis], &value, frame, 0))
            return false;
        at[axis] = static_cast<float>(value);
    }
    return true;
}

} // namespace

const CPrimitive* CMfcglView::GetCurrentObject() const
{
    CNode* node = m_pDocument ? m_pDocument->GetSelectedNode() : nullptr;
    return node ? node->GetPrimitive() : nullptr;
}

const CSceneGraph* CMfcglView::GetDocumentScene() const
{
    return GetCurrentScene();
}

bool CMfcglView::IsDocumentTimelineNode(const CNode* node) const
{
    return m_pDocument && node && m_pDocument->IsTimelineNode(node);
}

void CMfcglView::DrawMotionPath(const C3DMotionPath& path, const CNode& node)
{
    (void)path; // the segments' shapes are what the positions follow
    // The positions are read, not changed; the node's reads are not const.
    CNode& walked = const_cast<CNode&>(node);
    const int32_t first = walked.GetStartFrame();
    const int32_t last = walked.GetEndFrame();
    if (last <= first)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    gl->PushAttrib(GL_ALL_ATTRIB_BITS);
    gl->Disable(GL_LIGHTING, nullptr);
    gl->Disable(GL_TEXTURE_2D, nullptr);
    gl->Disable(GL_DEPTH_TEST, nullptr);
    gl->Disable(GL_CULL_FACE, nullptr);
    gl->LineWidth(1.0f);
    gl->Color4f(1.0f, 0.5f, 0.0f, 1.0f);
    std::array<float, 3> at{};
    gl->Begin(GL_LINE_STRIP);
    for (int32_t frame = first; frame <= last; ++frame) {
        if (PositionAt(walked, frame, at))
            gl->Vertex3f(at[0], at[1], at[2]);
    }
    gl->End();
    // The ends as squares, the key frames between them as points.
    gl->PointSize(6.0f);
    gl->Begin(GL_POINTS);
    for (const int32_t end : {first, last}) {
        if (PositionAt(walked, end, at))
            gl->Vertex3f(at[0], at[1], at[2]);
    }
    gl->End();
    gl->PointSize(3.0f);
    gl->Begin(GL_POINTS);
    for (int32_t key = walked.GetNextKeyFrame(first); key > first && key < last;) {
        if (PositionAt(walked, key, at))
            gl->Vertex3f(at[0], at[1], at[2]);
        const int32_t next = walked.GetNextKeyFrame(key);
        if (next <= key)
            break;
        key = next;
    }
    gl->End();
    gl->PopAttrib();
    m_motionPathsDrawn.fetch_add(1);
}

// ---- what text windows hand the view ----

bool CMfcglView::PostDeletePrimitive(std::unique_ptr<CPrimitive>& primitive)
{
    if (!primitive)
        return false;
    // Shared, so that an undelivered call still frees it.
    std::shared_ptr<CPrimitive> doomed(primitive.release());
    QPointer<CMfcglView> self(this);
    QMetaObject::invokeMethod(this, [self, doomed]() mutable {
        // Its GL objects go while the view's context is current.
        if (self)
            self->EnsureContextCurrent();
        doomed.reset();
    }, Qt::QueuedConnection);
    return true;
}

bool CMfcglView::PostFrameEvent(int32_t event)
{
    QMetaObject::invokeMethod(this, [event] {
        if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>())
            events->FireEventEx(event, orvia::Variant::FromI4(0));
    }, Qt::QueuedConnection);
    return true;
}

bool CMfcglView::BindFrameBufferObject()
{
    return m_pCanvasFBO && m_pCanvasFBO->Bind();
}

void CMfcglView::UnbindFrameBufferObject()
{
    if (m_pCanvasFBO)
        m_pCanvasFBO->Unbind();
}

int32_t CMfcglView::GetCaptionHeight() const
{
    return style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

bool CMfcglView::IsForegroundWindowTitled(const char* title) const
{
    const QWidget* active = QApplication::activeWindow();
    return title && active && active->windowTitle().compare(QString::fromUtf8(title), Qt::CaseInsensitive) == 0;
}
