// The touch subsystem in the program's life: its services and sensor
// families early in start-up, the families ended at exit.

#include "app/OrviaApp.h"

#include "app/XRandrMonitorPower.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "output/manager/FrameBufferMgr.h"
#include "touch/TouchLibraries.h"
#include "touch/dialogs/HotSpotDialogs.h"
#include "touch/dialogs/TouchConfigDlg.h"
#include "touch/hid/HidOverlayLayer.h"

#include <QDir>

void COrviaApp::InitializeTouchLibraries()
{
    m_monitorPower = std::make_unique<CXRandrMonitorPower>();
    orvia::InstallService<orvia::touch::IMonitorPower>(m_monitorPower.get());
    m_touchLibraries = std::make_unique<orvia::touch::CTouchLibraries>();
    // Layers deliver to the canvas document's outputs, looked up when a
    // touch comes (the document is made later in start-up).
    m_touchLibraries->SetOutputSource([this](int32_t number, QPointF point) {
        orvia::IFrameBufferManager* manager = m_document ? m_document->GetFrameBufferMgr() : nullptr;
        auto* output = manager ? dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
        if (output)
            output->DoTouch(static_cast<float>(point.x()), static_cast<float>(point.y()), output->GetCueFrame(),
                            QString());
    });
    m_touchLibraries->SetStrokeSource([this](int32_t number, const std::vector<QPointF>& points, const QString& name) {
        orvia::IFrameBufferManager* manager = m_document ? m_document->GetFrameBufferMgr() : nullptr;
        auto* output = manager ? dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number)) : nullptr;
        if (output)
            output->DoTouch(points, output->GetCueFrame(), name);
    });
    // The touch screens' device libraries come from the "Plugins" folder
    // beside the program only; without a program folder there are none.
    if (!ProgramFolder().empty()) {
        const QDir program(QString::fromStdString(ProgramFolder()));
        m_touchLibraries->SetLibraryFolder(program.filePath(QStringLiteral("Plugins")).toStdString());
        m_touchLibraries->SetStrokeFile(program.filePath(QStringLiteral("testtouch.xml")).toStdString());
    }
    m_touchLibraries->Initialize();
}

void COrviaApp::ShutdownTouchLibraries()
{
    if (m_touchLibraries)
        m_touchLibraries->Shutdown();
}

namespace {

// A GPU output exists among the canvas document's outputs.
bool AppTouchGpuOutputPresent(CTimelineDoc* document)
{
    auto* manager = document ? dynamic_cast<orvia::CFrameBufferMgr*>(document->GetFrameBufferMgr()) : nullptr;
    if (!manager)
        return false;
    constexpr int32_t kGpuModeCode = 1936;
    for (int32_t index = 0; index < manager->GetCount(); ++index) {
        int32_t code = 0;
        if (manager->GetOutputModeCode(index, &code) && code == kGpuModeCode)
            return true;
    }
    return false;
}

} // namespace

void COrviaApp::InstallHotSpotDialogs(bool on)
{
    if (on && !m_hotSpotDialogs) {
        orvia::touch::CHotSpotDlg::Hooks hooks;
        hooks.setTouchMode = [this](bool liftOff) { SetTouchLiftoff(liftOff); };
        hooks.gpuOutputPresent = [this] { return AppTouchGpuOutputPresent(m_document.get()); };
        hooks.touchWindowActive = [] { return orvia::touch::CHidOverlayLayer::IsTouchWindowActive(); };
        hooks.document = [this] { return m_document.get(); };
        hooks.associateScreen = [this](QWidget* parent) {
            orvia::IFrameBufferManager* manager = m_document ? m_document->GetFrameBufferMgr() : nullptr;
            if (!m_touchLibraries || !manager)
                return;
            orvia::touch::CTouchConfigDlg dialog(*m_touchLibraries, *manager, parent);
            dialog.exec();
        };
        m_hotSpotDialogs = std::make_unique<orvia::touch::CHotSpotDialogs>(std::move(hooks));
    }
    orvia::touch::CHotSpotDialogs* dialogs = on ? m_hotSpotDialogs.get() : nullptr;
    orvia::InstallService<orvia::IHotSpotDialog>(dialogs);
    orvia::InstallService<orvia::ui::IFrameHotSpotDialog>(dialogs);
    orvia::InstallService<orvia::ui::ISceneTransitionTools>(dialogs);
    orvia::InstallService<orvia::views::IHotSpotMarquee>(dialogs);
    if (!on)
        m_hotSpotDialogs.reset();
}
