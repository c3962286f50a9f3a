#include "devices/clipserver/ClipServerStillOpener.h"

#include "devices/clipserver/ClipServerFile.h"

namespace orvia::clipserver {

std::unique_ptr<IStillStoreFile> CClipServerStillOpener::Open(const std::string& name, int32_t option)
{
    auto still = std::make_unique<CClipServerFile>(name, option);
    if (still->ServerName(name).empty())
        return nullptr;
    return still;
}

} // namespace orvia::clipserver
