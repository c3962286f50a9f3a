#include "ui/clipdevices/ClipPanelTemplate.h"

#include "ui/clipdevices/ClipFileDoc.h"
#include "ui/clipdevices/clippanel/ClipFileView.h"

#include "devices/AllHardware.h"
#include "devices/DeviceRegistry.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipPrimitive.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

// The panel's frame keeps its place under "Clip File" as it closes.
class CClipPanelFrame : public QMdiSubWindow
{
public:
    explicit CClipPanelFrame(std::function<void(CClipPanelFrame*)> closing) : m_closing(std::move(closing))
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (m_closing)
            m_closing(this);
        QMdiSubWindow::closeEvent(event);
    }

private:
    std::function<void(CClipPanelFrame*)> m_closing;
};

} // namespace

struct CClipPanelTemplate::Panel
{
    CClipFileDoc document;
    QPointer<QMdiSubWindow> frame;
    QPointer<CClipFileView> view;
};

CClipPanelTemplate::CClipPanelTemplate(orvia::devices::CDeviceRegistry* devices,
                                       orvia::devices::CClipDevicePlays* plays)
    : m_devices(devices), m_plays(plays)
{
}

CClipPanelTemplate::~CClipPanelTemplate()
{
    for (const auto& panel : m_panels)
        delete panel->frame.data();
    m_panels.clear();
}

void CClipPanelTemplate::SetMainWindow(CMainFrameWnd* window)
{
    m_mainWindow = window;
    m_mainWindowAlive = window;
}

QMdiArea* CClipPanelTemplate::FrameArea() const
{
    return m_mainWindowAlive && m_mainWindow ? m_mainWindow->findChild<QMdiArea*>() : nullptr;
}

CClipFileView* CClipPanelTemplate::MakePanel(const QString& path)
{
    QMdiArea* area = FrameArea();
    if (!area) {
        CLogger::Instance().Log(7, "Main", "No main window to open a clip control panel in");
        return nullptr;
    }
    auto panel = std::make_unique<Panel>();
    Panel* kept = panel.get();
    CClipFileView::Host host;
    host.canvasView = [this] { return m_mainWindowAlive ? m_mainWindow->GetCanvasView() : nullptr; };
    host.statusText = [this](const QString& text, uint32_t colour) {
        if (m_mainWindowAlive)
            m_mainWindow->SetStatusText(text, colour);
    };
    host.placeFrame = [this, kept] {
        if (!kept->frame)
            return;
        if (m_mainWindowAlive && ClipFileFrame() == kept->frame)
            m_mainWindow->RestoreClipFileLayout();
        else
            kept->frame->resize(CClipFileView::kWidth, CClipFileView::kHeight);
    };
    // After the handler that asked has returned.
    host.closeAll = [this] { QTimer::singleShot(0, &m_frameWatch, [this] { CloseAll(); }); };
    auto manager = [this]() -> orvia::CFrameBufferMgr* {
        CMfcglView* view = m_mainWindowAlive ? m_mainWindow->GetCanvasView() : nullptr;
        CTimelineDoc* document = view ? view->GetDocument() : nullptr;
        return document ? dynamic_cast<orvia::CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
    };
    host.outputCount = [manager] {
        orvia::CFrameBufferMgr* frames = manager();
        return frames ? frames->GetCount() : -1;
    };
    host.isHdOutput = [manager](int32_t number) {
        orvia::CFrameBufferMgr* frames = manager();
        return frames && frames->HasOutputKind(orvia::CFrameBufferMgr::kKindHd, number);
    };
    host.framesPerSecond = [] {
        const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
        return frame ? frame->GetFramesPerSecond() : 30.0f;
    };
    host.selectedClip = [this]() -> CClipPrimitive* {
        CMfcglView* view = m_mainWindowAlive ? m_mainWindow->GetCanvasView() : nullptr;
        CTimelineDoc* document = view ? view->GetDocument() : nullptr;
        CNode* node = document ? document->GetSelectedNode() : nullptr;
        return node ? dynamic_cast<CClipPrimitive*>(node->GetPrimitive()) : nullptr;
    };
    auto* frame = new CClipPanelFrame([this](CClipPanelFrame* closing) {
        if (m_mainWindowAlive && ClipFileFrame() == closing)
            m_mainWindow->SaveClipFileLayout();
    });
    auto* view = new CClipFileView(kept->document, m_shared, m_devices, m_plays, std::move(host));
    frame->setWidget(view);
    frame->setWindowTitle(kept->document.GetTitle());
    area->addSubWindow(frame);
    kept->frame = frame;
    kept->view = view;
    // A frame says it is destroyed before it deletes its children, the view
    // among them, and the view still reads its document as it goes: the
    // panel (and its document) goes once the event loop runs again.
    QObject::connect(frame, &QObject::destroyed, &m_frameWatch, [this, kept] {
        QTimer::singleShot(0, &m_frameWatch, [this, kept] {
            std::erase_if(m_panels, [kept](const auto& each) { return each.get() == kept; });
        });
    });
    m_panels.push_back(std::move(panel));
    if (!path.isEmpty() && !view->ReadClipFile(path)) {
        delete frame;
        return nullptr;
    }
    view->OnInitialUpdate();
    frame->show();
    return view;
}

CClipFileView* CClipPanelTemplate::OpenPanel()
{
    return MakePanel({});
}

CClipFileView* CClipPanelTemplate::OpenFile(const QString& path)
{
    return path.isEmpty() ? nullptr : MakePanel(path);
}

void CClipPanelTemplate::CloseAll()
{
    std::vector<QPointer<QMdiSubWindow>> frames;
    for (const auto& panel : m_panels)
        frames.push_back(panel->frame);
    for (const QPointer<QMdiSubWindow>& frame : frames)
        if (frame)
            frame->close();
}

std::vector<CClipFileView*> CClipPanelTemplate::Panels() const
{
    std::vector<CClipFileView*> views;
    for (const auto& panel : m_panels)
        if (panel->view)
            views.push_back(panel->view);
    return views;
}

CClipFileView* CClipPanelTemplate::FirstPanel() const
{
    const std::vector<CClipFileView*> views = Panels();
    return views.empty() ? nullptr : views.front();
}

bool CClipPanelTemplate::RecordClipFile(const QString& path)
{
    CClipFileView* panel = FirstPanel();
    return panel && panel->SaveToFile(path, false);
}

void CClipPanelTemplate::RepositionPanels()
{
    for (CClipFileView* view : Panels())
        view->OnRepositionPanel();
}

QMdiSubWindow* CClipPanelTemplate::ClipFileFrame()
{
    for (const auto& panel : m_panels)
        if (panel->frame)
            return panel->frame;
    return nullptr;
}

void CClipPanelTemplate::SetCurrentFrameBuffer(int32_t number)
{
    // A panel on a device with several channels shows the buffer's channel.
    for (CClipFileView* panel : Panels()) {
        orvia::devices::CAllHardware* device = panel->SelectedDevice();
        if (device && number >= 1 && number <= device->GetBoardCount(panel->SelectedPort()))
            panel->OnChannelChange(number);
    }
}

bool CClipPanelTemplate::IsDeviceReady(int32_t port)
{
    orvia::devices::CAllHardware* device = m_devices ? m_devices->GetDevice(orvia::devices::DeviceKind::Zarn) : nullptr;
    return device && device->Connected(port);
}
