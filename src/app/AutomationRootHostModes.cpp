// The application as a controlling client's mode, window and scene members
// see it: windows of the window table brought forward by name, the
// client's picture behind the canvas, the basic-mode sizes kept by the
// canvas view, the lists of what the current scene
// uses, the main frame's switch that saved messages join the browser, and
// the playlist's GPIs cached under the playlist lock resolved by its
// control window.

#include "app/AutomationRootHost.h"

#include "app/OrviaApp.h"
#include "automation/root/BackPicture.h"
#include "automation/root/SceneComponentLists.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/PlaylistWindow.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <QMdiSubWindow>
#include <QRect>
#include <QSize>

#include <memory>
#include <string>

namespace orvia {

namespace {

// Where the canvas frame goes when a back picture is shown outside basic
// mode: its default place in the main window's child-window area.
const QRect kDefaultCanvasFrame(QPoint(184, 104), QPoint(852 - 1, 691 - 1));
constexpr double kBackPictureAspect = 1.0;
constexpr int32_t kTransportStopped = 0;

// The components the canvas document's own scene answers; the others come
// from the scene the canvas view shows.
bool IsDocumentComponent(int32_t kind)
{
    return kind == automation::SceneComponent::kObjectImages || kind == automation::SceneComponent::kFonts;
}

} // namespace

bool CAutomationRootHost::ActivateFrameByCaption(const QString& caption)
{
    return m_app.ActivateFrameByCaption(caption);
}

void CAutomationRootHost::ShowBackPicture(const QString& path, const automation::BackPicture& picture)
{
    CMfcglView* view = m_app.GetCanvasView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return;
    auto image = std::make_shared<C2DObjectPrimitive>();
    image->SetNamesFromPath(path);
    image->SetPixelAspect(kBackPictureAspect);
    // The picture becomes a texture of the view's context.
    view->MakeCurrent();
    bool loaded = false;
    try {
        loaded = image->LoadFromPixels(picture.pixels.data(), picture.width, picture.height);
    } catch (const std::string&) {
        loaded = false; // a picture the image cannot take shows nothing
    }
    view->ReleaseContext(false);
    if (!loaded)
        return;
    document->SetBackImage(std::move(image));
    if (m_basicModeFlags > 0)
        return;
    if (CMainFrameWnd* window = m_app.GetMainWindow()) {
        if (QMdiSubWindow* frame = window->GetCanvasFrame()) {
            frame->setGeometry(kDefaultCanvasFrame);
            if (frame->isHidden())
                frame->show();
        }
    }
    if (CFrameBuffer* buffer = view->GetFrameBuffer())
        buffer->SetTransportMode(kTransportStopped);
}

void CAutomationRootHost::SetBasicModeCanvasSize(int32_t width, int32_t height)
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->SetBasicModeCanvasSize(QSize(width, height));
}

void CAutomationRootHost::SetBasicModeClientSize(int32_t width, int32_t height)
{
    if (CMfcglView* view = m_app.GetCanvasView())
        view->SetBasicModeClientSize(QSize(width, height));
}

QStringList CAutomationRootHost::SceneComponents(int32_t kind) const
{
    const CSceneGraph* scene = nullptr;
    if (IsDocumentComponent(kind)) {
        CTimelineDoc* document = m_app.GetTimelineDoc();
        scene = document ? document->GetCurrentScene() : nullptr;
    } else if (const CMfcglView* view = m_app.GetCanvasView()) {
        scene = view->GetCurrentScene();
    }
    return scene ? automation::CollectSceneComponents(*scene, kind) : QStringList();
}

bool CAutomationRootHost::FileSaveAddsToBrowser() const
{
    const CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->GetFileSaveAddsToBrowser();
}

void CAutomationRootHost::SetFileSaveAddsToBrowser(bool on)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->SetFileSaveAddsToBrowser(on);
}

bool CAutomationRootHost::CanResolvePlaylistGpis() const
{
    const IPlaylistWindow* playlist = Service<IPlaylistWindow>();
    return playlist && playlist->HasControlWindow();
}

void CAutomationRootHost::ResolvePlaylistGpis()
{
    if (IPlaylistWindow* playlist = Service<IPlaylistWindow>())
        playlist->ResolveCachedGpis();
}

} // namespace orvia
