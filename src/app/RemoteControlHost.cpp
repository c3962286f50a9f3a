#include "app/RemoteControlHost.h"

#include "app/RemotePlayTrackingLink.h"

#include "app/DocumentRemoteFrameBuffers.h"
#include "app/RemoteControlReplies.h"
#include "automation/remoteplays/TakenSceneTracker.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "remote/MessageRoots.h"
#include "remote/RemoteSettings.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLPortManager.h"

#include <string>

namespace orvia {

RemoteControlHost::RemoteControlHost(IRemoteMainFrame& mainFrame)
    : m_processor(std::make_unique<CVLCmdProcess>()),
      m_ports(std::make_unique<CVLPortManager>(*m_processor)),
      m_mainFrame(mainFrame),
      m_frameBuffers(std::make_unique<DocumentRemoteFrameBuffers>()),
      m_replies(std::make_unique<RemoteControlReplies>(*m_processor, *m_ports)),
      m_playTracking(std::make_unique<CRemotePlayTrackingLink>(*m_processor)),
      m_scenePlays(std::make_unique<automation::CTakenSceneTracker>(&DocumentRemoteFrameBuffers::FindFrameBuffer))
{
}

RemoteControlHost::~RemoteControlHost()
{
    Stop();
}

bool RemoteControlHost::Start(CRegistryStore& store, const std::string& messageFolder)
{
    if (!m_installed) {
        InstallService<IRemoteMainFrame>(&m_mainFrame);
        InstallService<IRemoteFrameBuffers>(m_frameBuffers.get());
        InstallService<CVLCmdProcess>(m_processor.get());
        InstallService<IRemoteControlLink>(m_ports.get());
        InstallService<CVLPortManager>(m_ports.get());
        InstallService<IRemoteControl>(m_replies.get());
        InstallService<IRemotePlayTracking>(m_playTracking.get());
        InstallService<IRemoteScenePlays>(m_scenePlays.get());
        m_installed = true;
    }
    m_processor->SetMessageDirectory(messageFolder);
    const RemoteSettings settings = RemoteSettings::Read(store);
    m_processor->SetMessageRoots(MessageRoots::FromSetting(messageFolder, settings.messageRoots));
    const bool open = m_ports->Start(settings);
    if (!open && (settings.serialPort > 0 || settings.telnet))
        CLogger::Instance().Log(7, "VLStatus", "Remote interface not started: %s", m_ports->Diagnostic().c_str());
    return open;
}

void RemoteControlHost::Stop()
{
    m_processor->Shutdown();
    m_ports->StopAll();
    // The canvas document closes after this: no play is tracked any more.
    m_processor->EndPlayTracking();
    if (!m_installed)
        return;
    InstallService<IRemoteScenePlays>(nullptr);
    InstallService<IRemotePlayTracking>(nullptr);
    InstallService<IRemoteControl>(nullptr);
    InstallService<CVLPortManager>(nullptr);
    InstallService<IRemoteControlLink>(nullptr);
    InstallService<CVLCmdProcess>(nullptr);
    InstallService<IRemoteFrameBuffers>(nullptr);
    InstallService<IRemoteMainFrame>(nullptr);
    m_installed = false;
}

} // namespace orvia
