#pragma once

// IStillStoreFile: one still of a clip/still server, as the 2D image loads
// it: its pixels (format 0: width x height 32-bit pixels, R, G, B, A bytes,
// rows top first, as C2DObjectPrimitive::LoadFromPixels takes them), its
// size and the host name of the server that holds it. The clip-server
// subsystem implements it and installs an IStillStoreOpener service;
// without an opener no still can be opened.
//
// Implemented by: devices/clipserver/ClipServerFile.h (the still) and
// ClipServerStillOpener.h (the opener, installed at start-up)

#include "platform/services/ServiceSlot.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvia {

class IStillStoreFile
{
public:
    virtual ~IStillStoreFile() = default;

    // The still's pixels in `format` (0 only); null when it has none.
    virtual const uint8_t* GetImageData(int32_t format) = 0;
    virtual void GetSize(int32_t* width, int32_t* height) const = 0;
    virtual std::string Hostname() const = 0;
};

// Opens stills by name (a service: Service<IStillStoreOpener>()).
class IStillStoreOpener
{
public:
    virtual ~IStillStoreOpener() = default;
    // The still of a name (narrow text) with an option word (0); null when
    // there is none.
    virtual std::unique_ptr<IStillStoreFile> Open(const std::string& name, int32_t option) = 0;
};

// The installed opener's still, or null without an opener.
inline std::unique_ptr<IStillStoreFile> OpenStillStoreFile(const std::string& name, int32_t option)
{
    IStillStoreOpener* opener = Service<IStillStoreOpener>();
    return opener ? opener->Open(name, option) : nullptr;
}

} // namespace orvia
