#pragma once

// CClipServerStillOpener: the program's still opener
// (objects2d/ports/StillStore.h): a still of the clip server by its name,
// its pixels fetched when the image asks for them. Installed at start-up.

#include "objects2d/ports/StillStore.h"

namespace orvia::clipserver {

class CClipServerStillOpener final : public IStillStoreOpener
{
public:
    std::unique_ptr<IStillStoreFile> Open(const std::string& name, int32_t option) override;
};

} // namespace orvia::clipserver
