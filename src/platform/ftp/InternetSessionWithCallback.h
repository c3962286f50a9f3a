#pragma once

// The session the still-store dialogs open their FTP connections through:
// its status callback is enabled by its callers and answers nothing, since
// every request is synchronous and the caller waits for its result.

#include "platform/ftp/InternetSession.h"

namespace orvia {

// The agent name the still-store connections give the server.
constexpr const char* kStillStoreFtpAgent = "OrviaFTP";

class CInternetSessionWithCallback : public CInternetSession
{
public:
    using CInternetSession::CInternetSession;

protected:
    void OnStatusCallback(std::uint32_t context, InternetStatus status, const std::string& information) override;
};

} // namespace orvia
