// The device libraries of the "Plugins" folder: the library set the
// frame-buffer manager's board search asks (kind 256), and their live
// inputs as texture sources of every output. Set up during start-up, let go
// at shutdown once the frame buffers that use them have gone.

#include "app/OrviaApp.h"

#include "mainframe/FrameBufferChannelControl.h"
#include "output/TextureSourceList.h"
#include "output/external/ExternalLibrarySet.h"
#include "output/external/ExternalStreamingInputs.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/services/ServiceSlot.h"

#include <QDir>

void COrviaApp::StartDeviceLibraries()
{
    // No program folder, no "Plugins" folder: the set then has no libraries.
    const std::string plugins =
        ProgramFolder().empty() ? std::string()
                                : QDir(QString::fromStdString(ProgramFolder())).filePath(QStringLiteral("Plugins")).toStdString();
    m_deviceLibraries = std::make_unique<orvia::CExternalLibrarySet>(plugins);
    orvia::InstallService<orvia::CExternalLibrarySet>(m_deviceLibraries.get());
}

void COrviaApp::StartStreamingInputs()
{
    orvia::CFrameBufferMgr* manager = m_document ? orvia::CFrameBufferChannelControl::RealManagerOf(*m_document) : nullptr;
    if (!m_deviceLibraries || !manager)
        return;
    m_streamingInputs = std::make_unique<orvia::CExternalStreamingInputs>(
        *m_deviceLibraries, [manager](int32_t number) -> orvia::CTextureSourceList* {
            orvia::CFrameBuffer* buffer = manager->FindFrameBuffer(number);
            return buffer ? &buffer->GetTextureSources() : nullptr;
        });
    orvia::InstallService<orvia::IStreamingInputs>(m_streamingInputs.get());
}

void COrviaApp::ReleaseStreamingInputs()
{
    // The inputs leave every output while the outputs still exist.
    orvia::InstallService<orvia::IStreamingInputs>(nullptr);
    m_streamingInputs.reset();
}

void COrviaApp::ReleaseDeviceLibraries()
{
    orvia::InstallService<orvia::CExternalLibrarySet>(nullptr);
    m_deviceLibraries.reset();
}
