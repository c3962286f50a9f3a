// The touch subsystem in the program's life: its services and sensor
// families early in start-up, the families ended at exit.

#include "app/OrviaApp.h"

#include "app/XRandrMonitorPower.h"
#include "document/TimelineDoc.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "touch/TouchLibraries.h"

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
    m_touchLibraries->Initialize();
}

void COrviaApp::ShutdownTouchLibraries()
{
    if (m_touchLibraries)
        m_touchLibraries->Shutdown();
}
