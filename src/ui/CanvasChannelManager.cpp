#include "ui/CanvasChannelManager.h"

#include "output/FrameBuffer.h"
#include "output/FrameBufferTextView.h"
#include "output/OutputTextWindowHost.h"
#include "output/ViewAngle.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/primitive/Primitive.h"
#include "text/ports/TextWindowHost.h"

namespace orvia {

namespace {

void LogNotDone(const char* step)
{
    CLogger::Instance().Log(1, "Main", "The editor's canvas channel has no boards: %s does nothing", step);
}

} // namespace

CCanvasChannelManager::CCanvasChannelManager(const CS& canvas) : m_canvas(canvas) {}

CCanvasChannelManager::~CCanvasChannelManager()
{
    Unregister();
}

ISceneOutput* CCanvasChannelManager::GetFrameBuffer(int32_t number) const
{
    return number == 0 ? m_channel.get() : nullptr;
}

CSceneGraph* CCanvasChannelManager::GetScene(int32_t number) const
{
    return number == 0 && m_channel ? m_channel->GetScene() : nullptr;
}

void CCanvasChannelManager::SearchBoards()
{
    LogNotDone("SearchBoards");
}

void CCanvasChannelManager::SetupGpu()
{
    LogNotDone("SetupGpu");
}

void CCanvasChannelManager::Init3D()
{
    LogNotDone("Init3D");
}

void CCanvasChannelManager::StartFrameBuffers()
{
    if (m_channel)
        return;
    m_channel = std::make_unique<CFrameBuffer>(this);
    m_channel->SetResolution(m_canvas);
    // The channel does not answer its raster to the scene's primitives: they
    // take the process's default raster, which is the canvas.
    CPrimitive::SetDefaultOutputRect(m_canvas);
    const int32_t width = m_channel->GetWidth();
    const int32_t height = m_channel->GetHeight();
    CViewAngle& camera = m_channel->GetViewAngle(0);
    const int32_t kind = camera.GetKind();
    camera = CViewAngle(0, 0, width, height);
    camera.SetKind(kind);
    m_textView = std::make_unique<CFrameBufferTextView>(m_canvas, width, height, CViewAngle(0, 0, width, height),
                                                        true);
    if (CSceneGraph* scene = m_channel->AddScene())
        scene->SetDefaultFrameBuffer(m_channel.get());
    else
        CLogger::Instance().Log(7, "Main", "FB0 has no canvas scene");
    Register();
}

void CCanvasChannelManager::SetDocumentView(ITextWindowView* view)
{
    m_documentView = view;
    if (m_channel)
        Register();
}

void CCanvasChannelManager::Register()
{
    m_host = dynamic_cast<COutputTextWindowHost*>(Service<ITextWindowHost>());
    if (m_host && m_channel && m_textView)
        m_host->AddOutput(*m_channel, *m_textView, m_documentView);
}

void CCanvasChannelManager::Unregister()
{
    if (m_host && m_channel && Service<ITextWindowHost>() == m_host)
        m_host->RemoveOutput(*m_channel);
    m_host = nullptr;
}

void CCanvasChannelManager::StopAll()
{
    if (m_channel)
        m_channel->StopPlayThreads();
}

void CCanvasChannelManager::DeleteAll()
{
    Unregister();
    if (m_channel) {
        if (CSceneGraph* scene = m_channel->GetScene())
            scene->SetDefaultFrameBuffer(nullptr);
    }
    m_channel.reset();
    m_textView.reset();
    m_documentView = nullptr;
}

} // namespace orvia
