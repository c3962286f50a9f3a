#pragma once

// IStillStoreFile: one still of a clip/still server, as the 2D image loads
// it: its pixels (format 0: width x height 32-bit pixels, B, G, R, A bytes,
// rows top first), its size and the host name of the server that holds it.
// The clip-server subsystem implements it and installs the opener; without
// an opener no still can be opened.

#include <atomic>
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

// Opens the still of a name (narrow text) with an option word (0); null when
// there is none.
using StillStoreOpener = std::unique_ptr<IStillStoreFile> (*)(const std::string& name, int32_t option);

inline std::atomic<StillStoreOpener>& StillStoreOpenerSlot()
{
    static std::atomic<StillStoreOpener> opener{nullptr};
    return opener;
}

inline void SetStillStoreOpener(StillStoreOpener opener)
{
    StillStoreOpenerSlot().store(opener);
}

inline std::unique_ptr<IStillStoreFile> OpenStillStoreFile(const std::string& name, int32_t option)
{
    StillStoreOpener opener = StillStoreOpenerSlot().load();
    return opener ? opener(name, option) : nullptr;
}

} // namespace orvia
