#pragma once

// CZarnTimeCode: the rules of the hardware sheet's "Timecode" page: the
// time-code generator's source (0 internal, 1 external), drop frame and
// the renderer's time-code synchronisation. The source and the drop-frame
// flag are the owner's (given at construction), as is the test whether a
// time-code board is ready: without one the source shows as internal and
// "External" cannot be chosen. "Sync..." serves the internal source only,
// "Drop Frame" the external one.

#include <cstdint>
#include <functional>

namespace orvia::devices {

class CZarnTimeCode
{
public:
    static constexpr int32_t kInternal = 0;
    static constexpr int32_t kExternal = 1;

    struct Owner
    {
        std::function<int32_t()> source;
        std::function<void(int32_t)> setSource;
        std::function<bool()> dropFrame;
        std::function<void(bool)> setDropFrame;
        // A time-code board is there and ready.
        std::function<bool()> boardReady;
        // The renderer's time-code synchronisation; false when it cannot.
        std::function<bool()> sync;
    };
    // What the page shows.
    struct Shown
    {
        int32_t source = kInternal;
        bool externalEnabled = false;
        bool syncEnabled = false;
        bool dropFrameEnabled = false;
        bool dropFrame = false;
    };

    explicit CZarnTimeCode(Owner owner) : m_owner(std::move(owner)) {}

    bool IsExternalPossible() const;
    int32_t GetSource() const;
    // The dialog start: the owner's source and drop-frame flag.
    Shown OnInitDialog() const;
    Shown OnExternal();
    Shown OnInternal();
    void OnDropFrame(bool on);
    bool OnSync();

private:
    Shown Show(int32_t source) const;

    Owner m_owner;
};

} // namespace orvia::devices
