#include "platform/ftp/InternetSessionWithCallback.h"

namespace orvia {

void CInternetSessionWithCallback::OnStatusCallback(std::uint32_t, InternetStatus, const std::string&)
{
    // Requests are synchronous: there is nothing to follow between their steps.
}

} // namespace orvia
