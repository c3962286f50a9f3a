#pragma once

// RemoteControlHost: the application's remote interface: the command
// processor, its connections and what the commands reach of the application
// (the main frame, given by the application, and the frame buffers' port).
// Start reads the "VLemulation" settings, installs the services
// (CVLCmdProcess, IRemoteMainFrame, IRemoteFrameBuffers, IRemoteControlLink,
// IRemoteControl for the main frame's later replies, and IRemotePlayTracking
// for the resets of the tracked plays)
// and opens the connections the settings ask for; Stop ends every wait of a running
// command, closes the connections and withdraws the services.

#include <memory>
#include <string>

class CRegistryStore;
class CVLCmdProcess;
class CVLPortManager;

namespace orvia {

class CRemotePlayTrackingLink;
class DocumentRemoteFrameBuffers;
class IRemoteMainFrame;
class RemoteControlReplies;
namespace automation {
class CTakenSceneTracker;
}

class RemoteControlHost
{
public:
    // `mainFrame` outlives the host (the application stops the host first).
    explicit RemoteControlHost(IRemoteMainFrame& mainFrame);
    ~RemoteControlHost();
    RemoteControlHost(const RemoteControlHost&) = delete;
    RemoteControlHost& operator=(const RemoteControlHost&) = delete;

    // True when a connection is open.
    bool Start(CRegistryStore& store, const std::string& messageFolder);
    void Stop();

    CVLCmdProcess& Processor() { return *m_processor; }
    CVLPortManager& Ports() { return *m_ports; }

private:
    std::unique_ptr<CVLCmdProcess> m_processor;
    std::unique_ptr<CVLPortManager> m_ports;
    IRemoteMainFrame& m_mainFrame;
    std::unique_ptr<DocumentRemoteFrameBuffers> m_frameBuffers;
    std::unique_ptr<RemoteControlReplies> m_replies;
    std::unique_ptr<CRemotePlayTrackingLink> m_playTracking;
    // The scenes a V play tracks until their play ends.
    std::unique_ptr<automation::CTakenSceneTracker> m_scenePlays;
    bool m_installed = false;
};

} // namespace orvia
