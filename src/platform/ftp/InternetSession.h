#pragma once

// An Internet session: the agent name, context and proxy settings that every
// connection opened through it shares, and the status reports of its
// requests. The FTP connections it opens are the caller's to delete, before
// the session goes.

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class CFtpConnection;

// How a session reaches servers.
enum class InternetAccessType
{
    // The system's settings: the proxy the environment names (ftp_proxy,
    // all_proxy, no_proxy), else directly.
    PreConfigured,
    // Straight to the server, whatever the environment says.
    Direct,
    // Through the proxy the session names.
    Proxy,
};

// The steps a request reports through the status callback.
enum class InternetStatus
{
    ConnectingToServer,
    SendingRequest,
    ResponseReceived,
    RequestComplete,
    ConnectionClosed,
};

// The port FTP servers listen on unless told otherwise.
constexpr int kDefaultFtpPort = 21;

class CInternetSession
{
public:
    CInternetSession(std::string agentName, std::uint32_t context = 1,
                     InternetAccessType accessType = InternetAccessType::PreConfigured, std::string proxyName = {},
                     std::string proxyBypass = {}, std::uint32_t flags = 0);
    virtual ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // Connects to `server` and logs in. Null, with the reason in *error, when
    // the server cannot be reached or refuses the login; the password goes
    // to the server only and never into the reason.
    std::unique_ptr<CFtpConnection> GetFtpConnection(const std::string& server, const std::string& userName,
                                                     const std::string& password, int port = kDefaultFtpPort,
                                                     bool passive = true, std::string* error = nullptr);

    // Reports of the requests go to OnStatusCallback only while enabled.
    void EnableStatusCallback(bool enable = true) { m_statusCallback = enable; }
    bool StatusCallbackEnabled() const { return m_statusCallback; }

    // Ends the session: connections opened through it must be gone.
    void Close();

    const std::string& AgentName() const { return m_agentName; }
    std::uint32_t Context() const { return m_context; }
    InternetAccessType AccessType() const { return m_accessType; }
    const std::string& ProxyName() const { return m_proxyName; }
    const std::string& ProxyBypass() const { return m_proxyBypass; }
    std::uint32_t Flags() const { return m_flags; }

    // Called by the session's connections at each step of a request.
    void ReportStatus(std::uint32_t context, InternetStatus status, const std::string& information);

protected:
    // One step of a request (on the thread that made it); `information` is
    // the server and the request, never a password.
    virtual void OnStatusCallback(std::uint32_t context, InternetStatus status, const std::string& information);

private:
    std::string m_agentName;
    std::uint32_t m_context;
    InternetAccessType m_accessType;
    std::string m_proxyName;
    std::string m_proxyBypass;
    std::uint32_t m_flags;
    bool m_statusCallback = false;
};

} // namespace orvia
