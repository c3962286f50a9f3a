#include "views/CanvasOutputs.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/ports/OutputViews.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"
#include "text/ports/TextWindowHost.h"
#include "views/FBOutputViews.h"
#include "views/FBView.h"

#include <QMdiSubWindow>

namespace orvia {

CCanvasOutputs::CCanvasOutputs(IFrameBufferManager& manager, const CS& canvas) : m_manager(manager), m_canvas(canvas)
{
}

CCanvasOutputs::~CCanvasOutputs()
{
    Unbind();
}

CFrameBuffer* CCanvasOutputs::CurrentFrameBuffer() const
{
    return dynamic_cast<CFrameBuffer*>(m_manager.GetFrameBuffer(m_manager.GetCurrentNumber()));
}

// The canvas buffer shows the canvas: its standard, and the camera view over
// its whole raster. The scene's primitives take the canvas as their raster
// wherever no output answers its own.
void CCanvasOutputs::SizeCanvasBuffer(CFrameBuffer& buffer)
{
    buffer.SetResolution(m_canvas);
    CPrimitive::SetDefaultOutputRect(m_canvas);
    CViewAngle& camera = buffer.GetViewAngle(0);
    camera.Renew(0, 0, buffer.GetWidth(), buffer.GetHeight());
}

void CCanvasOutputs::BindOutputViews(ITextWindowView* documentView)
{
    const auto* canvas = dynamic_cast<const CFBView*>(documentView);
    const QMdiSubWindow* frame = canvas ? canvas->FrameWindow() : nullptr;
    m_outputViews = std::make_unique<CFBOutputViews>(frame ? frame->mdiArea() : nullptr);
    InstallService<IOutputViews>(m_outputViews.get());
    if (auto* manager = dynamic_cast<CFrameBufferMgr*>(&m_manager); manager && manager->GetOutputViewsShown())
        manager->ShowOutputViews(true);
}

void CCanvasOutputs::UnbindOutputViews()
{
    if (!m_outputViews)
        return;
    // Every buffer lets go of its own view before the views go.
    for (int32_t number = 0; number < m_manager.GetCount(); ++number) {
        if (auto* buffer = dynamic_cast<CFrameBuffer*>(m_manager.GetFrameBuffer(number)); buffer && buffer->HasOwnView())
            buffer->DestroyView();
    }
    if (Service<IOutputViews>() == m_outputViews.get())
        InstallService<IOutputViews>(nullptr);
    m_outputViews.reset();
}

void CCanvasOutputs::Bind(ITextWindowView* documentView)
{
    Unbind();
    BindOutputViews(documentView);
    if (auto* canvas = dynamic_cast<CFrameBuffer*>(m_manager.GetFrameBuffer(0)))
        SizeCanvasBuffer(*canvas);
    // Objects give their sizes in pixels of the canvas: every buffer shows
    // them at the same share of its picture.
    for (int32_t number = 0; number < m_manager.GetCount(); ++number) {
        if (auto* buffer = dynamic_cast<CFrameBuffer*>(m_manager.GetFrameBuffer(number)))
            buffer->SetLayoutCanvas(m_canvas);
    }
    m_host = dynamic_cast<COutputTextWindowHost*>(Service<ITextWindowHost>());
    if (!m_host)
        return;
    for (int32_t number = 0; number < m_manager.GetCount(); ++number) {
        auto* buffer = dynamic_cast<CFrameBuffer*>(m_manager.GetFrameBuffer(number));
        if (!buffer)
            continue;
        CS standard;
        buffer->GetCS(&standard);
        const int32_t width = buffer->GetWidth();
        const int32_t height = buffer->GetHeight();
        // Every buffer shows its scenes through their camera over its whole
        // raster: an output of another shape than the canvas shows as much of
        // the scene's height and more or less of its width, the canvas centred.
        CViewAngle& angle = buffer->GetViewAngle(0);
        angle.Renew(0, 0, width, height);
        auto view = std::make_unique<CFrameBufferTextView>(standard, width, height, angle, true);
        view->SetLayoutCanvas(m_canvas);
        m_host->AddOutput(*buffer, *view, documentView);
        m_bound.push_back({buffer, std::move(view)});
        // The scene the buffer shows now answers it as its output outside the
        // play passes (scenes it makes later do so by themselves).
        if (CSceneGraph* scene = buffer->GetScene(); scene && !scene->GetDefaultFrameBuffer())
            scene->SetDefaultFrameBuffer(buffer);
    }
    if (CFrameBuffer* current = CurrentFrameBuffer())
        m_host->SetCurrentOutput(*current);
    m_host->SetDocuments(&m_documentFiles);
}

void CCanvasOutputs::Unbind()
{
    UnbindOutputViews();
    // A host that has been withdrawn (or replaced) holds none of these entries.
    const bool hostLive = m_host && Service<ITextWindowHost>() == m_host;
    if (hostLive)
        m_host->SetDocuments(nullptr);
    for (Bound& bound : m_bound) {
        if (hostLive)
            m_host->RemoveOutput(*bound.buffer);
    }
    m_bound.clear();
    m_host = nullptr;
}

} // namespace orvia
