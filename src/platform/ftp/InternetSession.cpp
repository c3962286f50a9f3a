#include "platform/ftp/InternetSession.h"

#include "platform/ftp/FtpConnection.h"

#include <curl/curl.h>

#include <mutex>

namespace orvia {

namespace {

// libcurl's process-wide set-up, once, before the first handle; never undone
// (other code in the process may hold handles until exit).
void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CInternetSession::CInternetSession(std::string agentName, std::uint32_t context, InternetAccessType accessType,
                                   std::string proxyName, std::string proxyBypass, std::uint32_t flags)
    : m_agentName(std::move(agentName)),
      m_context(context),
      m_accessType(accessType),
      m_proxyName(std::move(proxyName)),
      m_proxyBypass(std::move(proxyBypass)),
      m_flags(flags)
{
    InitialiseCurlOnce();
}

CInternetSession::~CInternetSession() = default;

std::unique_ptr<CFtpConnection> CInternetSession::GetFtpConnection(const std::string& server,
                                                                   const std::string& userName,
                                                                   const std::string& password, int port,
                                                                   bool passive, std::string* error)
{
    auto connection = std::make_unique<CFtpConnection>(*this, server, userName, password, port, passive);
    if (!connection->Connect()) {
        if (error)
            *error = connection->LastError();
        return nullptr;
    }
    return connection;
}

void CInternetSession::Close()
{
    m_statusCallback = false;
}

void CInternetSession::ReportStatus(std::uint32_t context, InternetStatus status, const std::string& information)
{
    if (m_statusCallback)
        OnStatusCallback(context, status, information);
}

void CInternetSession::OnStatusCallback(std::uint32_t, InternetStatus, const std::string&) {}

} // namespace orvia
