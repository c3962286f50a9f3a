#include "ui/CanvasViewPort.h"

#include "document/commands/CommandIds.h"
#include "media/export/ExportHelpers.h"
#include "media/movie/MoviePrimitive.h"
#include "remote/VLErrors.h"
#include "output/framebuffer/FrameBuffer.h"
#include "views/MfcglView.h"
#include "views/CanvasViewMessages.h"
#include "views/ViewCanvasPixels.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/node/Node.h"

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>

#include <GL/gl.h>

namespace orvia {

CCanvasViewPort::CCanvasViewPort(CMfcglView& view) : m_view(&view) {}

bool CCanvasViewPort::IsLive() const
{
    return m_view && m_view->IsLiveRendering();
}

void CCanvasViewPort::SetLive(bool on)
{
    if (m_view && m_view->IsLiveRendering() != on)
        m_view->ToggleLiveRendering();
}

void CCanvasViewPort::DrawNow()
{
    if (m_view)
        m_view->DrawNow();
}

// The canvas plays from its start on the view's frame buffer's output.
bool CCanvasViewPort::StartPlay()
{
    CFrameBuffer* buffer = m_view ? m_view->GetFrameBuffer() : nullptr;
    return buffer && buffer->TakeScene(false);
}

// The view's typed take: its plug-in offer, its bookkeeping and its transfer.
void CCanvasViewPort::TransferSceneToOutput()
{
    if (m_view)
        m_view->TransferSceneToOutput();
}

void CCanvasViewPort::SetCurrentFrame(int32_t frame)
{
    if (m_view)
        m_view->SetCurrentFrame(frame);
}

bool CCanvasViewPort::HasFocus() const
{
    return m_view && m_view->hasFocus();
}

void CCanvasViewPort::TakeFocus()
{
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

// The view's frame is the child window that holds it; a view outside one
// (a window of its own) has no frame to bring forward.
void CCanvasViewPort::ActivateFrame()
{
    for (QWidget* widget = m_view; widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) {
            if (QMdiArea* area = frame->mdiArea(); area && area->activeSubWindow() != frame)
                area->setActiveSubWindow(frame);
            return;
        }
    }
}

bool CCanvasViewPort::IsFrameBufferPlaying() const
{
    return m_view && m_view->IsFrameBufferPlaying();
}

void CCanvasViewPort::PostStopCommand()
{
    if (!m_view)
        return;
    QPointer<CMfcglView> view(m_view);
    QMetaObject::invokeMethod(m_view, [view] {
        if (view)
            view->OnCommand(cmd::ID_STOP_ANIMATION);
    }, Qt::QueuedConnection);
}

void CCanvasViewPort::SendEscape()
{
    if (!m_view)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_view, &press);
}

bool CCanvasViewPort::GetMaximumViewport(int32_t* width, int32_t* height) const
{
    if (!m_view || !m_view->GetContext() || !m_view->EnsureContextCurrent())
        return false;
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    if (dims[0] <= 0 || dims[1] <= 0)
        return false;
    if (width)
        *width = dims[0];
    if (height)
        *height = dims[1];
    return true;
}

int32_t CCanvasViewPort::UpdateMovie(CPrimitive& movie, const QString& file)
{
    auto* media = dynamic_cast<CMoviePrimitive*>(&movie);
    if (!m_view)
        return kNoCanvasView;
    return media ? m_view->UpdateMovie(media, file) : vexlan::kBadFieldNumber;
}

int32_t CCanvasViewPort::OnObjectUpdate(uint32_t message, const QString& target, const QString& file)
{
    return m_view ? m_view->OnMediaUpdate(message, target, file) : kNoCanvasView;
}

// The node travels to the view's handler as a handle (its liveness token).
std::optional<int32_t> CCanvasViewPort::UpdateObject(CNode& node, int32_t region, int32_t source, int32_t operation,
                                                     const std::string& data)
{
    if (!m_view)
        return std::nullopt;
    views::ObjectUpdateRequest request{&node, node.GetLivenessToken(), region, source, operation, data};
    return m_view->OnViewMessage(msg::UWM_UPDATE_OBJECT, 0, 0,
                                 MakePayload<views::ObjectUpdateRequest>(std::move(request)));
}

void CCanvasViewPort::EnableCurrentTemplate()
{
    if (m_view)
        m_view->EnableTemplate(nullptr);
}

void CCanvasViewPort::RefreshCurrentTemplate()
{
    if (m_view)
        m_view->RefreshCurrentTemplate();
}

std::optional<bool> CCanvasViewPort::HasGLExtension(const char* name)
{
    if (!m_view || !m_view->GetContext() || !m_view->EnsureContextCurrent())
        return std::nullopt;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions)
        return false;
    // Whole names only: one extension's name may begin another's.
    const QByteArray wanted(name);
    for (const QByteArray& one : QByteArray(extensions).split(' ')) {
        if (one == wanted)
            return true;
    }
    return false;
}

bool CCanvasViewPort::RouteCommandToPlugins(uint32_t command)
{
    return m_view && m_view->RouteCommandToPlugins(command);
}

intptr_t CCanvasViewPort::SendViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                         std::unique_ptr<MessagePayload> payload)
{
    return m_view ? m_view->OnViewMessage(message, wParam, lParam, std::move(payload)) : 0;
}

std::optional<int32_t> CCanvasViewPort::GoToRemoteFrame(int32_t kind, int32_t code)
{
    if (!m_view)
        return std::nullopt;
    return static_cast<int32_t>(m_view->OnViewMessage(msg::UWM_REMOTE_GOTO_FRAME, static_cast<uintptr_t>(kind),
                                                      code, nullptr));
}

void CCanvasViewPort::RefreshTextEditing()
{
    if (m_view)
        m_view->OnRefreshTemplateBar(false);
}

} // namespace orvia

bool orvia::CCanvasViewPort::CaptureCanvas(int32_t width, int32_t height, std::vector<uint8_t>* pixels)
{
    if (!m_view || width <= 0 || height <= 0)
        return false;
    pixels->assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    CanvasPixelRequest read;
    read.width = width;
    read.height = height;
    read.pixels = pixels->data();
    read.format = GL_RGBA;
    std::unique_ptr<CViewCanvasPixels> local;
    return ReadCanvasPixels(CViewCanvasPixels::ForView(*m_view, local), read);
}
