#include "views/CanvasOutputs.h"

#include "output/FrameBuffer.h"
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

namespace {

double PixelAspectOfStandard(const CS& standard)
{
    const double aspect = standard.GetPixelAspect();
    return aspect > 0.0 ? aspect : 1.0;
}

} // namespace

CViewAngle CCanvasOutputs::CameraShowingCanvas(const CS& canvas, const CS& output, int32_t width, int32_t height)
{
    CViewAngle camera(0, 0, width, height);
    if (canvas.width <= 0 || canvas.height <= 0 || (canvas.width == width && canvas.height == height))
        return camera;
    // The canvas's height fills the output's and a canvas pixel keeps its
    // shape, centred across: the text windows scale their boxes and text
    // the same way, so the places the scene puts them at scale with them.
    const double scaleY = static_cast<double>(height) / canvas.height;
    const double scaleX = scaleY * PixelAspectOfStandard(canvas) / PixelAspectOfStandard(output);
    const double left = (width - canvas.width * scaleX) / 2.0;
    // glOrtho over the output's pixels (depth -2000..2000), after the canvas
    // pixel to output pixel scale.
    constexpr double kNear = -2000.0;
    constexpr double kFar = 2000.0;
    const double projection[16] = {2.0 * scaleX / width, 0.0, 0.0, 0.0,
                                   0.0, 2.0 * scaleY / height, 0.0, 0.0,
                                   0.0, 0.0, -2.0 / (kFar - kNear), 0.0,
                                   2.0 * left / width - 1.0, -1.0, -(kFar + kNear) / (kFar - kNear), 1.0};
    camera.SetProjection(projection);
    return camera;
}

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

// The canvas buffer shows the canvas: its standard, and a camera over its
// whole raster. The scene's primitives take the canvas as their raster
// wherever no output answers its own.
void CCanvasOutputs::SizeCanvasBuffer(CFrameBuffer& buffer)
{
    buffer.SetResolution(m_canvas);
    CPrimitive::SetDefaultOutputRect(m_canvas);
    CViewAngle& camera = buffer.GetViewAngle(0);
    const int32_t kind = camera.GetKind();
    camera = CViewAngle(0, 0, buffer.GetWidth(), buffer.GetHeight());
    camera.SetKind(kind);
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
        // An output of another size than the canvas shows the canvas through
        // its camera as its text windows show their text (the canvas buffer
        // keeps the camera over its own raster that SizeCanvasBuffer gave it).
        CViewAngle camera(0, 0, width, height);
        if (number > 0) {
            camera = CameraShowingCanvas(m_canvas, standard, width, height);
            CViewAngle& angle = buffer->GetViewAngle(0);
            camera.SetKind(angle.GetKind());
            angle = camera;
        }
        auto view = std::make_unique<CFrameBufferTextView>(standard, width, height, camera, true);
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
